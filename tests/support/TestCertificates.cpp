#include "TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <stdexcept>

namespace {
void runOpenSsl(const QString& folder, const QStringList& arguments) {
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0)
        throw std::runtime_error("openssl failed: " + openssl.readAllStandardError().toStdString());
}

TestCertificates makeCertificates(const QString& folder) {
    const QStringList ecKey{
        QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    runOpenSsl(folder,
               QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
                   QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"),
                               QStringLiteral("-out"), QStringLiteral("ca.pem"),
                               QStringLiteral("-days"), QStringLiteral("2"),
                               QStringLiteral("-subj"), QStringLiteral("/CN=Corvexa Test CA"),
                               QStringLiteral("-addext"),
                               QStringLiteral("basicConstraints=critical,CA:TRUE"),
                               QStringLiteral("-addext"),
                               QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
    runOpenSsl(folder, QStringList{QStringLiteral("req")} + ecKey +
                           QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"),
                                       QStringLiteral("-out"), QStringLiteral("server.csr"),
                                       QStringLiteral("-subj"), QStringLiteral("/CN=localhost")});
    QFile extensions(folder + QStringLiteral("/server.ext"));
    if (!extensions.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write certificate extensions");
    extensions.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n"
                     "basicConstraints=CA:FALSE\n"
                     "extendedKeyUsage=serverAuth\n");
    extensions.close();
    runOpenSsl(folder,
               {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
                QStringLiteral("server.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                QStringLiteral("-extfile"), QStringLiteral("server.ext")});
    return {folder + QStringLiteral("/ca.pem"), folder + QStringLiteral("/server.pem"),
            folder + QStringLiteral("/server.key"), folder + QStringLiteral("/ca.key")};
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

InstallerSigningCertificates makeSigningCertificates(const QString& folder) {
    const auto& authority = TestCertificates::shared();
    runOpenSsl(folder,
               {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("signer.key"),
                QStringLiteral("-out"), QStringLiteral("signer.csr"), QStringLiteral("-subj"),
                QStringLiteral("/CN=Corvexa Test Installer Signer")});
    writeFile(folder + QStringLiteral("/signer.ext"), "basicConstraints=critical,CA:FALSE\n"
                                                      "keyUsage=critical,digitalSignature\n"
                                                      "extendedKeyUsage=codeSigning\n");
    // -days -1 ends the validity a day before it starts: expired from the outset.
    for (const auto& [name, days] :
         {std::pair{QStringLiteral("signer.pem"), QStringLiteral("2")},
          std::pair{QStringLiteral("expired.pem"), QStringLiteral("-1")}})
        runOpenSsl(folder, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                            QStringLiteral("signer.csr"), QStringLiteral("-CA"),
                            authority.caCertificatePath, QStringLiteral("-CAkey"),
                            authority.caKeyPath, QStringLiteral("-CAcreateserial"),
                            QStringLiteral("-CAserial"), QStringLiteral("signer.srl"),
                            QStringLiteral("-out"), name, QStringLiteral("-days"), days,
                            QStringLiteral("-extfile"), QStringLiteral("signer.ext")});
    runOpenSsl(folder,
               {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                QStringLiteral("-keyout"), QStringLiteral("other-ca.key"), QStringLiteral("-out"),
                QStringLiteral("other-ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                QStringLiteral("-subj"), QStringLiteral("/CN=Corvexa Other Test CA")});
    return {folder + QStringLiteral("/signer.pem"), folder + QStringLiteral("/expired.pem"),
            folder + QStringLiteral("/signer.key"), folder + QStringLiteral("/other-ca.pem")};
}
} // namespace

const TestCertificates& TestCertificates::shared() {
    static QTemporaryDir folder;
    static const TestCertificates certificates = makeCertificates(folder.path());
    return certificates;
}

const InstallerSigningCertificates& InstallerSigningCertificates::shared() {
    static QTemporaryDir folder;
    static const InstallerSigningCertificates certificates = makeSigningCertificates(folder.path());
    return certificates;
}

void trustTestCertificateAuthority() {
    auto configuration = QSslConfiguration::defaultConfiguration();
    auto authorities = configuration.caCertificates();
    authorities += QSslCertificate::fromPath(TestCertificates::shared().caCertificatePath);
    configuration.setCaCertificates(authorities);
    QSslConfiguration::setDefaultConfiguration(configuration);
}
