#pragma once

#include <QString>

// A certificate authority and a server certificate for localhost and 127.0.0.1, made once per
// test process in a temporary folder (never committed), and trusted by Qt's default TLS setup.
struct TestCertificates {
    QString caCertificatePath;
    QString serverCertificatePath;
    QString serverKeyPath;

    [[nodiscard]] static const TestCertificates& shared();
};

// Makes the test CA trusted by every QNetworkAccessManager created afterwards.
void trustTestCertificateAuthority();
