#pragma once

#include <QString>

// A certificate authority and a server certificate for localhost and 127.0.0.1, made once per
// test process in a temporary folder (never committed), and trusted by Qt's default TLS setup.
struct TestCertificates {
    QString caCertificatePath;
    QString serverCertificatePath;
    QString serverKeyPath;
    QString caKeyPath;

    [[nodiscard]] static const TestCertificates& shared();
};

// Installer signing material issued by the shared test CA, made on first use: an RSA signer
// (digital signature, code signing), the same key in a certificate that expired yesterday, and
// an unrelated CA to trust instead of the test CA.
struct InstallerSigningCertificates {
    QString signerCertificatePath;
    QString expiredSignerCertificatePath;
    QString signerKeyPath;
    QString otherAuthorityPath;

    [[nodiscard]] static const InstallerSigningCertificates& shared();
};

// Makes the test CA trusted by every QNetworkAccessManager created afterwards.
void trustTestCertificateAuthority();
