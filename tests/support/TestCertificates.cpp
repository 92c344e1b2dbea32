/*
 * Creates test certificates by running the openssl command-line tool and caches each result in
 * function-local statics, so each certificate is generated at most once per process.
 * TestCertificates::shared() makes the EC test CA and a localhost server certificate; the
 * installer signers, profile signers and chains are issued under that CA or under self-signed
 * authorities made here. Files live in temporary folders that are removed when the statics are
 * destroyed at exit. trustTestCertificateAuthority() adds the test CA to Qt's default SSL
 * configuration.
 */
#include "TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <map>
#include <stdexcept>
#include <utility>

namespace {
// Relative file names in the arguments resolve against folder. A tool that cannot start, runs past
// 30 seconds, crashes or exits non-zero ends in a runtime_error carrying its standard error.
void runOpenSsl(const QString& folder, const QStringList& arguments) {
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0)
        throw std::runtime_error("openssl failed: " + openssl.readAllStandardError().toStdString());
}

TestCertificates makeCertificates(const QString& folder) {
    // -nodes leaves the private key unencrypted, so later openssl runs can sign with it without a
    // passphrase.
    const QStringList ecKey{
        QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // Self-signed authority, valid two days, allowed to sign certificates and revocation lists.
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
    // Signing happens below, where the extension file gives the server certificate its extensions.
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
    // Paths in order: CA certificate, server certificate, server key, CA key.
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
    // One RSA 2048 key and request serve both certificates issued below, so the valid and the
    // expired signer share signer.key.
    runOpenSsl(folder,
               {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("signer.key"),
                QStringLiteral("-out"), QStringLiteral("signer.csr"), QStringLiteral("-subj"),
                QStringLiteral("/CN=Corvexa Test Installer Signer")});
    // Both loop iterations sign signer.csr with the shared test CA; -CAserial keeps their serial
    // numbers in signer.srl in this folder.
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
    // An unrelated self-signed EC authority, not linked to the test CA; only its certificate path
    // is returned.
    runOpenSsl(folder,
               {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                QStringLiteral("-keyout"), QStringLiteral("other-ca.key"), QStringLiteral("-out"),
                QStringLiteral("other-ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                QStringLiteral("-subj"), QStringLiteral("/CN=Corvexa Other Test CA")});
    // Paths in order: valid signer, expired signer, their shared key, the unrelated authority.
    return {folder + QStringLiteral("/signer.pem"), folder + QStringLiteral("/expired.pem"),
            folder + QStringLiteral("/signer.key"), folder + QStringLiteral("/other-ca.pem")};
}

// Every profile keeps the leaf a non-CA limited to digital signatures and differs only in its
// extended key usage line; rsa1024 shares codeSigning's lines because its difference is the key
// size chosen in signer().
QByteArray extensionsFor(SignerProfile profile) {
    const QByteArray common = "basicConstraints=critical,CA:FALSE\n"
                              "keyUsage=critical,digitalSignature\n";
    switch (profile) {
    case SignerProfile::codeSigning:
    case SignerProfile::rsa1024:
        return common + "extendedKeyUsage=codeSigning\n";
    case SignerProfile::serverAuthOnly:
        return common + "extendedKeyUsage=serverAuth\n";
    case SignerProfile::emailProtectionOnly:
        return common + "extendedKeyUsage=emailProtection\n";
    case SignerProfile::noExtendedKeyUsage:
        return common;
    case SignerProfile::packageSigningPurpose:
        return common + "extendedKeyUsage=critical,1.2.840.113635.100.4.13\n";
    case SignerProfile::codeSigningAmongOthers:
        return common + "extendedKeyUsage=serverAuth,codeSigning,emailProtection\n";
    }
    // Reached only for a value outside the listed enumerators.
    return common;
}

// Issues `name`.pem for the key in `name`.key (made with `keySize` bits when missing) from the
// issuer given, with `extensions`.
SigningIdentity issue(const QString& folder, const QString& name, const QString& keySize,
                      const QByteArray& extensions, const QString& issuer,
                      const QString& issuerKey) {
    const auto key = name + QStringLiteral(".key");
    const auto request = name + QStringLiteral(".csr");
    const auto extensionFile = name + QStringLiteral(".ext");
    // Each call runs req -newkey, which writes a fresh key to name.key even if one exists; every
    // certificate made here takes its serial number from issued.srl in folder.
    runOpenSsl(folder,
               {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:") + keySize,
                QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"),
                request, QStringLiteral("-subj"), QStringLiteral("/CN=Corvexa Test ") + name});
    writeFile(folder + u'/' + extensionFile, extensions);
    runOpenSsl(folder, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                        request, QStringLiteral("-CA"), issuer, QStringLiteral("-CAkey"), issuerKey,
                        QStringLiteral("-CAcreateserial"), QStringLiteral("-CAserial"),
                        QStringLiteral("issued.srl"), QStringLiteral("-out"),
                        name + QStringLiteral(".pem"), QStringLiteral("-days"), QStringLiteral("2"),
                        QStringLiteral("-extfile"), extensionFile});
    // The issuer path comes back as passed, so a chained identity names its intermediate.
    return {folder + u'/' + name + QStringLiteral(".pem"), folder + u'/' + key, issuer};
}

// One temporary directory, made on the first call and removed at exit; every chain and profile
// signer is written here, so callers give their files distinct name prefixes.
QString signingFolder() {
    static QTemporaryDir folder;
    return folder.path();
}

constexpr auto kAuthorityExtensions = "basicConstraints=critical,CA:TRUE\n"
                                      "keyUsage=critical,keyCertSign,cRLSign\n";

// How a chain's certificates differ from an RSA 2048 intermediate without extended key usage
// and a code-signing leaf, each signed with SHA-256, under the test CA.
struct ChainShape {
    int anchorBits = 0; // none: the test CA is the anchor
    QByteArray anchorExtensions = kAuthorityExtensions;
    QString anchorDigest = QStringLiteral("sha256");
    int intermediateBits = 2048;
    // Profiles append an extendedKeyUsage line to these.
    QByteArray intermediateExtensions = kAuthorityExtensions;
    QString intermediateDigest = QStringLiteral("sha256");
    QByteArray signerExtensions = extensionsFor(SignerProfile::codeSigning);
    QString signerDigest = QStringLiteral("sha256");
};

ChainShape shapeOf(ChainProfile profile) {
    // Starts from the default shape and changes one aspect per profile; for example
    // serverAuthIntermediate appends extendedKeyUsage=serverAuth to the intermediate's authority
    // extensions.
    ChainShape shape;
    const auto intermediateFor = [&shape](const QByteArray& usage) {
        shape.intermediateExtensions += "extendedKeyUsage=" + usage + "\n";
    };
    switch (profile) {
    case ChainProfile::plainIntermediate:
        break;
    case ChainProfile::codeSigningIntermediate:
        intermediateFor("codeSigning");
        break;
    case ChainProfile::packagePurposeIntermediate:
        intermediateFor("1.2.840.113635.100.4.13");
        break;
    case ChainProfile::anyPurposeIntermediate:
        intermediateFor("anyExtendedKeyUsage");
        break;
    case ChainProfile::serverAuthIntermediate:
        intermediateFor("serverAuth");
        break;
    case ChainProfile::serverAuthAnchor:
        // A non-zero anchorBits makes makeChain create its own self-signed anchor; without it the
        // test CA would stay the anchor and the added usage would not appear in the chain.
        shape.anchorBits = 2048;
        shape.anchorExtensions += "extendedKeyUsage=serverAuth\n";
        break;
    case ChainProfile::md5SignedSigner:
        shape.signerDigest = QStringLiteral("md5");
        break;
    case ChainProfile::sha1SignedSigner:
        shape.signerDigest = QStringLiteral("sha1");
        break;
    case ChainProfile::sha1SignedIntermediate:
        shape.intermediateDigest = QStringLiteral("sha1");
        break;
    case ChainProfile::rsa512Intermediate:
        shape.intermediateBits = 512;
        break;
    case ChainProfile::rsa1024Intermediate:
        shape.intermediateBits = 1024;
        break;
    case ChainProfile::rsa1024Anchor:
        shape.anchorBits = 1024;
        break;
    case ChainProfile::sha1SignedAnchor:
        // Setting anchorBits is what makes the SHA-1 digest apply, since only a generated anchor
        // is signed with anchorDigest.
        shape.anchorBits = 2048;
        shape.anchorDigest = QStringLiteral("sha1");
        break;
    case ChainProfile::authoritySigner:
        // The leaf claims to be an authority while keeping digital-signature and code-signing
        // usage.
        shape.signerExtensions = "basicConstraints=critical,CA:TRUE\n"
                                 "keyUsage=critical,digitalSignature\n"
                                 "extendedKeyUsage=codeSigning\n";
        break;
    }
    return shape;
}

// The RSA key of `bits` bits that every chain certificate of that size shares: generating keys
// is what costs time.
QString sharedRsaKey(int bits) {
    // Cached per size for the process; with the default shape the 2048-bit key serves both the
    // intermediate and the signer, and equal sizes in withKeySizes give anchor and intermediate
    // one key.
    static QHash<int, QString> keys;
    if (!keys.contains(bits)) {
        const auto name = QStringLiteral("rsa-%1.key").arg(bits);
        runOpenSsl(signingFolder(),
                   {QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("RSA"),
                    QStringLiteral("-pkeyopt"), QStringLiteral("rsa_keygen_bits:%1").arg(bits),
                    QStringLiteral("-out"), name});
        keys.insert(bits, signingFolder() + u'/' + name);
    }
    return keys.value(bits);
}

// `name`.pem for `key`, signed with `digest` by the issuer given, or by `key` itself when there
// is none.
QString certify(const QString& name, const QString& key, const QByteArray& extensions,
                const QString& digest, const QString& issuer = {}, const QString& issuerKey = {}) {
    const auto request = name + QStringLiteral(".csr");
    const auto extensionFile = name + QStringLiteral(".ext");
    const auto certificate = name + QStringLiteral(".pem");
    // req -new -key reuses the given key instead of generating one.
    runOpenSsl(signingFolder(),
               {QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-key"), key,
                QStringLiteral("-out"), request, QStringLiteral("-subj"),
                QStringLiteral("/CN=Corvexa Test ") + name});
    writeFile(signingFolder() + u'/' + extensionFile, extensions);
    // The digest becomes an option such as -sha256 or -md5 for this certificate's signature.
    QStringList arguments{QStringLiteral("x509"),
                          QStringLiteral("-req"),
                          QStringLiteral("-in"),
                          request,
                          QStringLiteral("-out"),
                          certificate,
                          QStringLiteral("-days"),
                          QStringLiteral("2"),
                          QStringLiteral("-extfile"),
                          extensionFile,
                          u'-' + digest};
    // Without an issuer, -signkey self-signs with key, which is how anchors are made; with one,
    // the issuer signs, and chain.srl holds the serial numbers of every chain certificate.
    if (issuer.isEmpty())
        arguments += {QStringLiteral("-signkey"), key};
    else
        arguments += {QStringLiteral("-CA"),
                      issuer,
                      QStringLiteral("-CAkey"),
                      issuerKey,
                      QStringLiteral("-CAcreateserial"),
                      QStringLiteral("-CAserial"),
                      QStringLiteral("chain.srl")};
    runOpenSsl(signingFolder(), arguments);
    // Absolute path, usable as the issuer of the next link.
    return signingFolder() + u'/' + certificate;
}

SigningChain makeChain(const ChainShape& shape, const QString& name) {
    const auto& authority = TestCertificates::shared();
    auto anchorKey = authority.caKeyPath;
    auto anchor = authority.caCertificatePath;
    if (shape.anchorBits != 0) {
        anchorKey = sharedRsaKey(shape.anchorBits);
        anchor = certify(name + QStringLiteral("anchor"), anchorKey, shape.anchorExtensions,
                         shape.anchorDigest);
    }
    // Each link needs the one above: the intermediate is signed with the anchor's key and the
    // signer with the intermediate's, so this order is fixed.
    const auto intermediateKey = sharedRsaKey(shape.intermediateBits);
    const auto intermediate =
        certify(name + QStringLiteral("intermediate"), intermediateKey,
                shape.intermediateExtensions, shape.intermediateDigest, anchor, anchorKey);
    const auto signerKey = sharedRsaKey(2048);
    const auto signer = certify(name + QStringLiteral("signer"), signerKey, shape.signerExtensions,
                                shape.signerDigest, intermediate, intermediateKey);
    return {anchor, intermediate, signer, signerKey};
}
} // namespace

// folder is declared first, so it exists before certificates is built and outlives it; if
// makeCertificates throws, the static stays unset and the next call tries again.
const TestCertificates& TestCertificates::shared() {
    static QTemporaryDir folder;
    static const TestCertificates certificates = makeCertificates(folder.path());
    return certificates;
}

const InstallerSigningCertificates& InstallerSigningCertificates::shared() {
    static QTemporaryDir folder;
    // Building these also builds the shared test CA, which signs both signer certificates.
    static const InstallerSigningCertificates certificates = makeSigningCertificates(folder.path());
    return certificates;
}

SigningIdentity InstallerSigningCertificates::signer(SignerProfile profile) {
    const auto& authority = TestCertificates::shared();
    // The codeSigning profile reuses the installer signer instead of issuing another certificate.
    if (profile == SignerProfile::codeSigning)
        return {shared().signerCertificatePath, shared().signerKeyPath,
                authority.caCertificatePath};
    // Other profiles are issued once each and kept for the process.
    static QHash<SignerProfile, SigningIdentity> issued;
    if (!issued.contains(profile)) {
        // The enumerator's number keeps each profile's files apart, e.g. signer-2.key and
        // signer-2.pem for value 2.
        const auto name = QStringLiteral("signer-%1").arg(int(profile));
        const auto bits =
            profile == SignerProfile::rsa1024 ? QStringLiteral("1024") : QStringLiteral("2048");
        issued.insert(profile, issue(signingFolder(), name, bits, extensionsFor(profile),
                                     authority.caCertificatePath, authority.caKeyPath));
    }
    return issued.value(profile);
}

const SigningIdentity& InstallerSigningCertificates::chainedSigner() {
    // Built once: an intermediate authority issued by the test CA, then a leaf with the
    // packageSigningPurpose extensions issued by that intermediate, so the identity's issuer is
    // the intermediate certificate.
    static const SigningIdentity chained = [] {
        const auto& authority = TestCertificates::shared();
        const auto intermediate =
            issue(signingFolder(), QStringLiteral("intermediate"), QStringLiteral("2048"),
                  "basicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign,cRLSign\n",
                  authority.caCertificatePath, authority.caKeyPath);
        return issue(signingFolder(), QStringLiteral("chained-signer"), QStringLiteral("2048"),
                     extensionsFor(SignerProfile::packageSigningPurpose),
                     intermediate.certificatePath, intermediate.keyPath);
    }();
    return chained;
}

const SigningChain& SigningChain::made(ChainProfile profile) {
    static std::map<ChainProfile, SigningChain> chains; // whose entries stay where they are
    // Built on the first request for a profile; value 3 writes chain-3-intermediate.pem and
    // chain-3-signer.pem, plus chain-3-anchor.pem for profiles with their own anchor.
    auto made = chains.find(profile);
    if (made == chains.end())
        made = chains
                   .emplace(profile, makeChain(shapeOf(profile),
                                               QStringLiteral("chain-%1-").arg(int(profile))))
                   .first;
    return made->second;
}

const SigningChain& SigningChain::withKeySizes(int anchorBits, int intermediateBits) {
    // Keyed by the pair of sizes; map entries keep their addresses, so returned references stay
    // valid as others are added.
    static std::map<std::pair<int, int>, SigningChain> chains;
    const std::pair sizes{anchorBits, intermediateBits};
    auto made = chains.find(sizes);
    if (made == chains.end()) {
        ChainShape shape;
        // An anchorBits of 0 keeps the test CA as anchor; (1024, 2048) writes
        // keys-1024-2048-anchor.pem on a 1024-bit key and an intermediate on the 2048-bit key the
        // signer also uses.
        shape.anchorBits = anchorBits;
        shape.intermediateBits = intermediateBits;
        const auto name = QStringLiteral("keys-%1-%2-").arg(anchorBits).arg(intermediateBits);
        made = chains.emplace(sizes, makeChain(shape, name)).first;
    }
    return made->second;
}

void trustTestCertificateAuthority() {
    // Changes the process-wide default, so configurations taken from it afterwards trust the test
    // CA; existing authorities stay, and each call appends the CA again.
    auto configuration = QSslConfiguration::defaultConfiguration();
    auto authorities = configuration.caCertificates();
    authorities += QSslCertificate::fromPath(TestCertificates::shared().caCertificatePath);
    configuration.setCaCertificates(authorities);
    QSslConfiguration::setDefaultConfiguration(configuration);
}
