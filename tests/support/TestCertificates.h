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

// What a test installer signer's certificate allows: its extended key usage, and for one an
// RSA key shorter than the usual 2048 bits.
enum class SignerProfile {
    codeSigning, // the shared signer
    serverAuthOnly,
    emailProtectionOnly,
    noExtendedKeyUsage,
    packageSigningPurpose, // the installer-package purpose, marked critical
    codeSigningAmongOthers,
    rsa1024,
};

// A signer's certificate and key, and the certificate that issued it.
struct SigningIdentity {
    QString certificatePath;
    QString keyPath;
    QString issuerPath;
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

    // A signer issued by the test CA with `profile`, made on first use.
    [[nodiscard]] static SigningIdentity signer(SignerProfile profile);

    // A signer with the installer-package purpose issued by an intermediate CA, itself issued
    // by the test CA: the chain real packages carry.
    [[nodiscard]] static const SigningIdentity& chainedSigner();
};

// Makes the test CA trusted by every QNetworkAccessManager created afterwards.
void trustTestCertificateAuthority();
