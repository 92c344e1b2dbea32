#include "InstallerFixtures.h"
#include "TestCertificates.h"

#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <sys/resource.h>

using PackageFlaw = InstallerFixtures::PackageFlaw;
using ImageFlaw = InstallerFixtures::ImageFlaw;
using TableMarkup = InstallerFixtures::TableMarkup;
using TableChecksum = InstallerFixtures::TableChecksum;

// What the tool may use, as the kernel counts it.
struct ChildLimits {
    rlim_t processorSeconds = RLIM_INFINITY;
    rlim_t addressSpaceBytes = RLIM_INFINITY;
};

// The stand-in assessment tool accepts only installers signed by a signer that chains to its
// trust anchors, and fails closed.
class InstallerSpctlTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void judgesInstallers_data();
    void judgesInstallers();
    void onlySoftwareSigningCertificatesSign_data();
    void onlySoftwareSigningCertificatesSign();
    void everyCertificateOfTheChainIsJudged_data();
    void everyCertificateOfTheChainIsJudged();
    void everyRsaKeyOfTheChainHasTheSignersLength_data();
    void everyRsaKeyOfTheChainHasTheSignersLength();
    void diskImageDigestIsNotMd5_data();
    void diskImageDigestIsNotMd5();
    void intermediateInTheAnchorsCompletesAChain_data();
    void intermediateInTheAnchorsCompletesAChain();
    void signatureCoversThePayload_data();
    void signatureCoversThePayload();
    void tableInflationStaysWithinTheDeclaredSize();
    void largeTableStaysWithinAMemoryBound_data();
    void largeTableStaysWithinAMemoryBound();
    void tableReaderRefusesCostlyMarkup_data();
    void tableReaderRefusesCostlyMarkup();
    void tableIsReadToItsEnd_data();
    void tableIsReadToItsEnd();
    void headerNamesOnlyTheTableChecksum_data();
    void headerNamesOnlyTheTableChecksum();
    void propertyListIsReadLikeATable_data();
    void propertyListIsReadLikeATable();
    void costlyPropertyListStaysWithinAMemoryBound_data();
    void costlyPropertyListStaysWithinAMemoryBound();
    void propertyListIsReadAsUtf8Only_data();
    void propertyListIsReadAsUtf8Only();
    void certificateListsAreBounded_data();
    void certificateListsAreBounded();
    void toolRejectsOnceItsProcessorTimeIsUsedUp();

private:
    int assess(const QByteArray& content, const QStringList& arguments, const QString& anchors,
               ChildLimits limits = {});
    // Assesses a disk image under a 2 GiB address space and checks that no tool run so far
    // grew past 64 MB.
    void assessWithinAMemoryBound(const QByteArray& content, int exitCode);

    QTemporaryDir m_folder;
};

namespace {
const QStringList kInstall{QStringLiteral("--assess"), QStringLiteral("--type"),
                           QStringLiteral("install")};
const QStringList kOpen{QStringLiteral("--assess"), QStringLiteral("--type"),
                        QStringLiteral("open"), QStringLiteral("--context"),
                        QStringLiteral("context:primary-signature")};

enum class Anchors { testAuthority, otherAuthority, systemStore, missingBundle };

QString anchorsPath(Anchors anchors) {
    switch (anchors) {
    case Anchors::testAuthority:
        return TestCertificates::shared().caCertificatePath;
    case Anchors::otherAuthority:
        return InstallerSigningCertificates::shared().otherAuthorityPath;
    case Anchors::systemStore:
        return {};
    case Anchors::missingBundle:
        return QStringLiteral("/nonexistent/anchors.pem");
    }
    return {};
}
} // namespace

int InstallerSpctlTest::assess(const QByteArray& content, const QStringList& arguments,
                               const QString& anchors, ChildLimits limits) {
    const auto path = m_folder.filePath(QStringLiteral("installer"));
    QFile::remove(path);
    if (content != "<missing>") {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return -1;
        file.write(content);
    }
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("CORVEXA_INSTALLER_ANCHORS"));
    if (!anchors.isEmpty())
        environment.insert(QStringLiteral("CORVEXA_INSTALLER_ANCHORS"), anchors);
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.setChildProcessModifier([limits] {
        const auto lower = [](int resource, rlim_t value) {
            rlimit limit{};
            getrlimit(resource, &limit);
            limit.rlim_cur = std::min(limit.rlim_cur, value);
            setrlimit(resource, &limit);
        };
        lower(RLIMIT_CPU, limits.processorSeconds);
        lower(RLIMIT_AS, limits.addressSpaceBytes);
        lower(RLIMIT_CORE, 0);
    });
    tool.start(QStringLiteral(CORVEXA_SPCTL_PATH), arguments + QStringList{path});
    if (!tool.waitForFinished(30'000) || tool.exitStatus() != QProcess::NormalExit ||
        !tool.readAllStandardOutput().isEmpty())
        return -1;
    return tool.exitCode();
}

void InstallerSpctlTest::judgesInstallers_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Anchors>("anchors");
    QTest::addColumn<int>("exitCode");
    using F = InstallerFixtures;
    const auto test = Anchors::testAuthority;
    QTest::newRow("signed package") << F::package() << kInstall << test << 0;
    QTest::newRow("signed disk image") << F::diskImage() << kOpen << test << 0;

    // Trust: the signer must chain to the anchors named, or to the system's CA store.
    QTest::newRow("package, other anchor")
        << F::package() << kInstall << Anchors::otherAuthority << 3;
    QTest::newRow("disk image, other anchor")
        << F::diskImage() << kOpen << Anchors::otherAuthority << 3;
    QTest::newRow("package, system store") << F::package() << kInstall << Anchors::systemStore << 3;
    QTest::newRow("disk image, system store")
        << F::diskImage() << kOpen << Anchors::systemStore << 3;
    QTest::newRow("package, anchors unreadable")
        << F::package() << kInstall << Anchors::missingBundle << 3;
    QTest::newRow("package, expired signer")
        << F::package(PackageFlaw::expiredSigner) << kInstall << test << 3;
    QTest::newRow("disk image, expired signer")
        << F::diskImage(ImageFlaw::expiredSigner) << kOpen << test << 3;
    QTest::newRow("disk image, signer may not sign")
        << F::diskImage(ImageFlaw::signedByAuthority) << kOpen << test << 3;

    // Forgeries: these passed when only the presence of a signature was checked.
    QTest::newRow("package, forged certificate and signature")
        << F::package(PackageFlaw::forgedCertificate) << kInstall << test << 3;
    QTest::newRow("package, zero signature")
        << F::package(PackageFlaw::zeroSignature) << kInstall << test << 3;
    QTest::newRow("package, signature of another table")
        << F::package(PackageFlaw::signatureOfAnotherTable) << kInstall << test << 3;
    QTest::newRow("disk image, blob header only")
        << F::diskImage(ImageFlaw::magicOnlyBlob) << kOpen << test << 3;
    QTest::newRow("disk image, forged signature")
        << F::diskImage(ImageFlaw::forgedSignature) << kOpen << test << 3;
    QTest::newRow("disk image, altered after signing")
        << F::diskImage(ImageFlaw::alteredImage) << kOpen << test << 3;
    QTest::newRow("disk image, code directory altered after signing")
        << F::diskImage(ImageFlaw::alteredCodeDirectory) << kOpen << test << 3;
    QTest::newRow("disk image, hashes stop short of the signature")
        << F::diskImage(ImageFlaw::codeLimitShort) << kOpen << test << 3;

    // Malformed files.
    QTest::newRow("unsigned package")
        << F::package(PackageFlaw::noSignature) << kInstall << test << 3;
    QTest::newRow("package signature without certificate")
        << F::package(PackageFlaw::noCertificate) << kInstall << test << 3;
    QTest::newRow("package with a wrong table checksum")
        << F::package(PackageFlaw::wrongChecksum) << kInstall << test << 3;
    QTest::newRow("package signature outside the heap")
        << F::package(PackageFlaw::signatureOutsideHeap) << kInstall << test << 3;
    QTest::newRow("package with a corrupt table")
        << F::package(PackageFlaw::corruptTable) << kInstall << test << 3;
    QTest::newRow("package table shorter than declared")
        << F::package(PackageFlaw::tableShorterThanDeclared) << kInstall << test << 3;
    QTest::newRow("package table longer than declared")
        << F::package(PackageFlaw::tableLongerThanDeclared) << kInstall << test << 3;
    QTest::newRow("package of an unknown format version")
        << F::package(PackageFlaw::unknownVersion) << kInstall << test << 3;
    QTest::newRow("package with a wrong magic")
        << F::package(PackageFlaw::wrongMagic) << kInstall << test << 3;
    QTest::newRow("truncated package")
        << F::package(PackageFlaw::truncated) << kInstall << test << 3;
    QTest::newRow("unsigned disk image")
        << F::diskImage(ImageFlaw::noSignature) << kOpen << test << 3;
    QTest::newRow("disk image with a foreign blob")
        << F::diskImage(ImageFlaw::wrongBlobMagic) << kOpen << test << 3;
    QTest::newRow("disk image signature outside the file")
        << F::diskImage(ImageFlaw::signatureOutsideFile) << kOpen << test << 3;
    QTest::newRow("disk image with a wrong trailer")
        << F::diskImage(ImageFlaw::wrongTrailerMagic) << kOpen << test << 3;
    QTest::newRow("disk image without property list")
        << F::diskImage(ImageFlaw::noPropertyList) << kOpen << test << 3;
    QTest::newRow("truncated disk image")
        << F::diskImage(ImageFlaw::truncated) << kOpen << test << 3;
    QTest::newRow("signed package assessed for opening") << F::package() << kOpen << test << 3;
    QTest::newRow("signed disk image assessed for installing")
        << F::diskImage() << kInstall << test << 3;
    QTest::newRow("empty file") << QByteArray() << kInstall << test << 3;
    QTest::newRow("text file") << QByteArray("#!/bin/sh\necho hi\n") << kOpen << test << 3;
    QTest::newRow("unknown arguments")
        << F::package() << QStringList{QStringLiteral("--assess")} << test << 3;
    QTest::newRow("missing file") << QByteArray("<missing>") << kInstall << test << 3;
}

void InstallerSpctlTest::judgesInstallers() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, arguments);
    QFETCH(Anchors, anchors);
    QFETCH(int, exitCode);
    QCOMPARE(assess(content, arguments, anchorsPath(anchors)), exitCode);
}

// Any public CA's website or e-mail certificate, or a short RSA key, signed accepted installers.
void InstallerSpctlTest::onlySoftwareSigningCertificatesSign_data() {
    QTest::addColumn<SignerProfile>("signer");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("serverAuth only") << SignerProfile::serverAuthOnly << 3;
    QTest::newRow("emailProtection only") << SignerProfile::emailProtectionOnly << 3;
    QTest::newRow("no extended key usage") << SignerProfile::noExtendedKeyUsage << 3;
    QTest::newRow("RSA 1024") << SignerProfile::rsa1024 << 3;
    QTest::newRow("codeSigning, RSA 2048") << SignerProfile::codeSigning << 0;
    QTest::newRow("package-signing purpose, critical") << SignerProfile::packageSigningPurpose << 0;
    QTest::newRow("codeSigning among others") << SignerProfile::codeSigningAmongOthers << 0;
}

void InstallerSpctlTest::onlySoftwareSigningCertificatesSign() {
    QFETCH(SignerProfile, signer);
    QFETCH(int, exitCode);
    const auto anchors = anchorsPath(Anchors::testAuthority);
    QCOMPARE(assess(InstallerFixtures::package(PackageFlaw::none, signer), kInstall, anchors),
             exitCode);
    QCOMPARE(assess(InstallerFixtures::diskImage(ImageFlaw::none, signer), kOpen, anchors),
             exitCode);
}

// A website-only intermediate, a key or digest anyone can break, or a CA as the signer: every one
// of these chains signed accepted installers.
void InstallerSpctlTest::everyCertificateOfTheChainIsJudged_data() {
    QTest::addColumn<ChainProfile>("chain");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("intermediate without extended key usage")
        << ChainProfile::plainIntermediate << 0;
    QTest::newRow("intermediate for code signing") << ChainProfile::codeSigningIntermediate << 0;
    QTest::newRow("intermediate for installer packages")
        << ChainProfile::packagePurposeIntermediate << 0;
    QTest::newRow("intermediate for any purpose") << ChainProfile::anyPurposeIntermediate << 0;
    QTest::newRow("intermediate for serverAuth only") << ChainProfile::serverAuthIntermediate << 3;
    QTest::newRow("anchor for serverAuth only") << ChainProfile::serverAuthAnchor << 3;
    QTest::newRow("signer signed with MD5") << ChainProfile::md5SignedSigner << 3;
    QTest::newRow("signer signed with SHA-1") << ChainProfile::sha1SignedSigner << 3;
    QTest::newRow("intermediate signed with SHA-1") << ChainProfile::sha1SignedIntermediate << 3;
    QTest::newRow("intermediate with RSA 512") << ChainProfile::rsa512Intermediate << 3;
    QTest::newRow("intermediate with RSA 1024") << ChainProfile::rsa1024Intermediate << 3;
    // The anchor's key signs the intermediate, so its size counts; its own signature does not.
    QTest::newRow("anchor with RSA 1024") << ChainProfile::rsa1024Anchor << 3;
    QTest::newRow("anchor self-signed with SHA-1") << ChainProfile::sha1SignedAnchor << 0;
    QTest::newRow("signer is a CA") << ChainProfile::authoritySigner << 3;
}

void InstallerSpctlTest::everyCertificateOfTheChainIsJudged() {
    QFETCH(ChainProfile, chain);
    QFETCH(int, exitCode);
    const auto& certificates = SigningChain::made(chain);
    QCOMPARE(
        assess(InstallerFixtures::packageSignedBy(certificates), kInstall, certificates.anchorPath),
        exitCode);
    QCOMPARE(
        assess(InstallerFixtures::diskImageSignedBy(certificates), kOpen, certificates.anchorPath),
        exitCode);
}

// OpenSSL counts RSA keys of 1963 to 2047 bits as strong as 2048 ones, and only the signer's was
// held to 2048: an intermediate or anchor of 2047 bits issued trusted installers.
void InstallerSpctlTest::everyRsaKeyOfTheChainHasTheSignersLength_data() {
    QTest::addColumn<int>("anchorBits");
    QTest::addColumn<int>("intermediateBits");
    QTest::addColumn<int>("exitCode");
    for (const int bits : {1962, 1963, 2047, 2048}) {
        const int exitCode = bits >= 2048 ? 0 : 3;
        QTest::addRow("intermediate of %d bits", bits) << 2048 << bits << exitCode;
        QTest::addRow("anchor of %d bits", bits) << bits << 2048 << exitCode;
    }
}

void InstallerSpctlTest::everyRsaKeyOfTheChainHasTheSignersLength() {
    QFETCH(int, anchorBits);
    QFETCH(int, intermediateBits);
    QFETCH(int, exitCode);
    const auto& chain = SigningChain::withKeySizes(anchorBits, intermediateBits);
    QCOMPARE(assess(InstallerFixtures::packageSignedBy(chain), kInstall, chain.anchorPath),
             exitCode);
    QCOMPARE(assess(InstallerFixtures::diskImageSignedBy(chain), kOpen, chain.anchorPath),
             exitCode);
}

// A disk image's CMS signature over an MD5 digest of its code directory was accepted.
void InstallerSpctlTest::diskImageDigestIsNotMd5_data() {
    QTest::addColumn<InstallerFixtures::CmsDigest>("digest");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("MD5") << InstallerFixtures::CmsDigest::md5 << 3;
    QTest::newRow("SHA-1, as older images have") << InstallerFixtures::CmsDigest::sha1 << 0;
    QTest::newRow("SHA-256") << InstallerFixtures::CmsDigest::sha256 << 0;
}

void InstallerSpctlTest::diskImageDigestIsNotMd5() {
    QFETCH(InstallerFixtures::CmsDigest, digest);
    QFETCH(int, exitCode);
    const auto& chain = SigningChain::made(ChainProfile::plainIntermediate);
    QCOMPARE(assess(InstallerFixtures::diskImageSignedBy(chain, digest), kOpen, chain.anchorPath),
             exitCode);
}

// The anchors bundle may supply the intermediate an installer leaves out, but an intermediate
// there is no anchor itself.
void InstallerSpctlTest::intermediateInTheAnchorsCompletesAChain_data() {
    QTest::addColumn<bool>("anchorInBundle");
    QTest::addColumn<bool>("intermediateInBundle");
    QTest::addColumn<bool>("installerListsIntermediate");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("bundle completes the chain") << true << true << false << 0;
    QTest::newRow("nothing completes the chain") << true << false << false << 3;
    QTest::newRow("bundle without the anchor") << false << true << true << 3;
}

void InstallerSpctlTest::intermediateInTheAnchorsCompletesAChain() {
    QFETCH(bool, anchorInBundle);
    QFETCH(bool, intermediateInBundle);
    QFETCH(bool, installerListsIntermediate);
    QFETCH(int, exitCode);
    const auto& chain = SigningChain::made(ChainProfile::plainIntermediate);
    QStringList bundled;
    if (anchorInBundle)
        bundled += chain.anchorPath;
    if (intermediateInBundle)
        bundled += chain.intermediatePath;
    QByteArray bundle;
    for (const auto& path : bundled) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        bundle += file.readAll();
    }
    const auto bundlePath = m_folder.filePath(QStringLiteral("anchors.pem"));
    QFile file(bundlePath);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bundle);
    file.close();
    QCOMPARE(assess(InstallerFixtures::packageSignedBy(chain, installerListsIntermediate), kInstall,
                    bundlePath),
             exitCode);
    QCOMPARE(assess(InstallerFixtures::diskImageSignedBy(
                        chain, InstallerFixtures::CmsDigest::sha256, installerListsIntermediate),
                    kOpen, bundlePath),
             exitCode);
}

// The files' checksums in the signed table were never read: any payload passed.
void InstallerSpctlTest::signatureCoversThePayload_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("exitCode");
    for (const bool realFormat : {false, true}) {
        const auto make = [realFormat](PackageFlaw flaw) {
            return realFormat ? InstallerFixtures::realFormatPackage(flaw)
                              : InstallerFixtures::package(flaw);
        };
        const auto row = [realFormat](const char* name) -> QTestData& {
            return QTest::newRow((QByteArray(realFormat ? "real format, " : "") + name).data());
        };
        row("valid") << make(PackageFlaw::none) << 0;
        row("payload replaced") << make(PackageFlaw::payloadReplaced) << 3;
        row("bytes appended") << make(PackageFlaw::bytesAppended) << 3;
        row("payload truncated") << make(PackageFlaw::payloadTruncated) << 3;
        row("data offset outside the file") << make(PackageFlaw::dataOutsideFile) << 3;
        row("MD5 archived checksum") << make(PackageFlaw::md5ArchivedChecksum) << 3;
        row("data without archived checksum") << make(PackageFlaw::noArchivedChecksum) << 3;
    }
}

void InstallerSpctlTest::signatureCoversThePayload() {
    QFETCH(QByteArray, content);
    QFETCH(int, exitCode);
    QCOMPARE(assess(content, kInstall, anchorsPath(Anchors::testAuthority)), exitCode);
}

// A table that inflated far past its declared size grew the tool to gigabytes.
void InstallerSpctlTest::tableInflationStaysWithinTheDeclaredSize() {
    const auto bomb = InstallerFixtures::package(PackageFlaw::inflationBomb);
    QCOMPARE(assess(bomb, kInstall, anchorsPath(Anchors::testAuthority)), 3);
    // The largest resident size of any child so far: the tool on the 256 MiB stream included.
    rusage usage{};
    QCOMPARE(getrusage(RUSAGE_CHILDREN, &usage), 0);
    QVERIFY2(usage.ru_maxrss < 128 * 1024, qPrintable(QString::number(usage.ru_maxrss)));
}

// A validly signed 24 MiB table in a small file grew the tool past 300 MiB before any check.
// Every row runs under the same bound, whatever it makes the tool keep.
void InstallerSpctlTest::largeTableStaysWithinAMemoryBound_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("24 MiB of file entries")
        << InstallerFixtures::package(PackageFlaw::largeTable) << 0;
    QTest::newRow("24 MiB of one text run")
        << InstallerFixtures::package(PackageFlaw::longTextRun) << 3;
    // Each of them was kept and decoded before the signature was judged: hundreds of MB.
    QTest::newRow("60 MB of one certificate listed again and again")
        << InstallerFixtures::packageListing({60'000, 0, false}) << 3;
}

void InstallerSpctlTest::largeTableStaysWithinAMemoryBound() {
    QFETCH(QByteArray, content);
    QFETCH(int, exitCode);
    QCOMPARE(assess(content, kInstall, anchorsPath(Anchors::testAuthority)), exitCode);
    // The largest resident size of any child so far, this tool run included.
    rusage usage{};
    QCOMPARE(getrusage(RUSAGE_CHILDREN, &usage), 0);
    QVERIFY2(usage.ru_maxrss < 64 * 1024, qPrintable(QString::number(usage.ru_maxrss)));
}

namespace {
QByteArray element(int attributes, const QByteArray& attribute) {
    QByteArray text("<e");
    for (int index = 0; index < attributes; ++index)
        text += ' ' + QByteArray(attribute).replace("%", QByteArray::number(index));
    return text + "/>";
}

QByteArray comment(qsizetype length) {
    return "<!--" + QByteArray(length - 7, 'c') + "-->";
}
} // namespace

// One element with 95,000 attributes, or 50,000 namespace declarations in scope of 200,000
// elements, cost the reader minutes: the time grew with their square.
void InstallerSpctlTest::tableReaderRefusesCostlyMarkup_data() {
    QTest::addColumn<TableMarkup>("markup");
    QTest::addColumn<int>("exitCode");
    const QByteArray attribute("a%=\"\"");
    const QByteArray declaration("xmlns:p%=\"urn:%\"");
    const auto row = [](const char* name, const QByteArray& inToc) -> QTestData& {
        return QTest::newRow(name) << TableMarkup{inToc, {}, 0, {}, {}};
    };
    row("64 attributes", element(64, attribute)) << 0;
    row("65 attributes", element(65, attribute)) << 3;
    row("eight elements of 65 attributes", element(65, attribute).repeated(8)) << 3;
    row("64 namespace declarations", element(64, declaration)) << 0;
    QTest::newRow("65 namespace declarations over 200 empty elements")
        << TableMarkup{element(65, declaration).chopped(2) + ">", "<e/>", 200, "</e>", {}} << 3;
    // Only the tags the reader resolves count.
    row("65 attributes in a comment", "<!--" + element(65, attribute) + "-->") << 0;
    row("65 attributes in CDATA", "<![CDATA[" + element(65, attribute) + "]]>") << 0;
    row("an attribute value holding 100 '='", "<e a=\"" + QByteArray(100, '=') + "\"/>") << 0;
    row("a prefix nothing declares", "<p:e q:a=\"\"/>") << 0;
}

void InstallerSpctlTest::tableReaderRefusesCostlyMarkup() {
    QFETCH(TableMarkup, markup);
    QFETCH(int, exitCode);
    QCOMPARE(assess(InstallerFixtures::packageWith(markup), kInstall,
                    anchorsPath(Anchors::testAuthority)),
             exitCode);
}

// An unfinished comment or tag after </xar> passed as a premature end, and tokens up to 64 KiB
// over the longest passed when they ended in the piece that crossed it.
void InstallerSpctlTest::tableIsReadToItsEnd_data() {
    QTest::addColumn<TableMarkup>("markup");
    QTest::addColumn<int>("exitCode");
    constexpr qsizetype kLongest = 1024 * 1024;
    const auto inToc = [](const char* name, const QByteArray& text) -> QTestData& {
        return QTest::newRow(name) << TableMarkup{text, {}, 0, {}, {}};
    };
    inToc("a comment of 1 MiB", comment(kLongest)) << 0;
    inToc("a comment of 1 MiB and a byte", comment(kLongest + 1)) << 3;
    inToc("a text run of 1 MiB", QByteArray(kLongest, ' ')) << 0;
    inToc("a text run of 1 MiB and a byte", QByteArray(kLongest + 1, ' ')) << 3;
    const auto tag = [](qsizetype length) {
        return "<e a=\"" + QByteArray(length - 9, 'v') + "\"/>";
    };
    inToc("a tag of 1 MiB", tag(kLongest)) << 0;
    inToc("a tag of 1 MiB and a byte", tag(kLongest + 1)) << 3;
    const auto afterRoot = [](const char* name, const QByteArray& text) -> QTestData& {
        return QTest::newRow(name) << TableMarkup{{}, {}, 0, {}, text};
    };
    afterRoot("after the root, a comment", "<!-- done -->\n") << 0;
    afterRoot("after the root, an unfinished comment", "<!-- unfinished") << 3;
    afterRoot("after the root, an unfinished tag", "<unfinished") << 3;
    afterRoot("after the root, an unfinished instruction", "<?unfinished") << 3;
    afterRoot("after the root, text", "text") << 3;
    afterRoot("after the root, a character cut short", "\xc3") << 3;
}

void InstallerSpctlTest::tableIsReadToItsEnd() {
    QFETCH(TableMarkup, markup);
    QFETCH(int, exitCode);
    QCOMPARE(assess(InstallerFixtures::packageWith(markup), kInstall,
                    anchorsPath(Anchors::testAuthority)),
             exitCode);
}

// Up to 64 KB of unsigned bytes fitted between the header's fixed fields and its size, and the
// name code 3 gives was never read; a SHA-512 table numbered as the newer writer does was refused.
void InstallerSpctlTest::headerNamesOnlyTheTableChecksum_data() {
    QTest::addColumn<TableChecksum>("checksum");
    QTest::addColumn<int>("exitCode");
    const auto named = [](const char* name, qsizetype padded) {
        return QByteArray(name).leftJustified(padded, '\0');
    };
    const auto row = [](const char* name, quint32 code, const QByteArray& after,
                        const char* style) -> QTestData& {
        return QTest::newRow(name) << TableChecksum{code, after, style};
    };
    row("SHA-1, fixed fields only", 1, {}, "sha1") << 0;
    row("SHA-1, four NULs after", 1, QByteArray(4, '\0'), "sha1") << 3;
    row("SHA-1, named after", 1, named("sha1", 8), "sha1") << 3;
    row("code 3, sha256 in a 36-byte field", 3, named("sha256", 36), "sha256") << 0;
    row("code 3, sha256 padded to 4", 3, named("sha256", 8), "sha256") << 0;
    row("code 3, sha512 in a 36-byte field", 3, named("sha512", 36), "sha512") << 0;
    row("code 3, unnamed, SHA-256 table", 3, {}, "sha256") << 0;
    row("code 3, unnamed, SHA-512 table", 3, {}, "sha512") << 3;
    row("code 3, named sha512, SHA-256 table", 3, named("sha512", 36), "sha256") << 3;
    row("code 3, bytes after the name", 3, named("sha256", 8) + named("unsigned", 28), "sha256")
        << 3;
    row("code 3, name without its NUL", 3, "sha256ab", "sha256") << 3;
    row("code 3, padded past 64 bytes", 3, named("sha256", 40), "sha256") << 3;
    row("code 3, padded to no multiple of 4", 3, named("sha256", 7), "sha256") << 3;
    // The newer writer's numbering: code 4 is SHA-512, with nothing after the fixed fields.
    row("code 4, unnamed, SHA-512 table", 4, {}, "sha512") << 0;
    row("code 4, unnamed, SHA-256 table", 4, {}, "sha256") << 3;
    row("code 4, unnamed, SHA-1 table", 4, {}, "sha1") << 3;
    row("code 4, named sha512", 4, named("sha512", 36), "sha512") << 3;
    row("code 5, unnamed, SHA-512 table", 5, {}, "sha512") << 3;
}

void InstallerSpctlTest::headerNamesOnlyTheTableChecksum() {
    QFETCH(TableChecksum, checksum);
    QFETCH(int, exitCode);
    QCOMPARE(assess(InstallerFixtures::packageWith({}, checksum), kInstall,
                    anchorsPath(Anchors::testAuthority)),
             exitCode);
}

namespace {
const QByteArray kPropertyListStart("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
const QByteArray kPublicDocumentType("<!DOCTYPE plist PUBLIC \"-//Example//DTD PLIST 1.0//EN\" "
                                     "\"http://www.example.com/DTDs/PropertyList-1.0.dtd\">\n");
const QByteArray kPropertyListBody(
    "<plist version=\"1.0\"><dict><key>resource-fork</key><dict/></dict></plist>\n");

QByteArray nested(int depth) {
    return "<plist version=\"1.0\">" + QByteArray("<array>").repeated(depth - 1) +
           QByteArray("</array>").repeated(depth - 1) + "</plist>\n";
}

QByteArray plistWithAttributes(int attributes) {
    return element(attributes, "a%=\"\"").replace("<e", "<plist").chopped(2) + "><dict/></plist>\n";
}

// A 4,096-character entity referenced `references` times in the root's attribute.
QByteArray entityExpansion(int references) {
    return kPropertyListStart + "<!DOCTYPE plist [<!ENTITY e \"" + QByteArray(4096, 'x') +
           "\">]>\n<plist version=\"" + QByteArray("&e;").repeated(references) +
           "\"><dict/></plist>\n";
}
} // namespace

// A disk image's property list was read by a reader that expanded every entity it declared and
// resolved tags of any number of attributes, before any signature was checked; and nothing past
// the root's start tag was read.
void InstallerSpctlTest::propertyListIsReadLikeATable_data() {
    QTest::addColumn<QByteArray>("propertyList");
    QTest::addColumn<int>("exitCode");
    const auto& start = kPropertyListStart;
    const auto& body = kPropertyListBody;
    QTest::newRow("without a document type") << start + body << 0;
    QTest::newRow("a public document type, as real images carry")
        << start + kPublicDocumentType + body << 0;
    QTest::newRow("a document type whose identifier holds '[' and '>'")
        << start + "<!DOCTYPE plist SYSTEM \"http://example.com/[plist]>.dtd\">\n" + body << 0;
    QTest::newRow("an entity declared and referenced") << entityExpansion(2) << 3;
    QTest::newRow("an entity declared, never referenced")
        << start + "<!DOCTYPE plist [<!ENTITY e \"x\">]>\n" + body << 3;
    QTest::newRow("an empty internal subset")
        << start + "<!DOCTYPE plist PUBLIC \"-//Example//DTD PLIST 1.0//EN\" \"p.dtd\" []>\n" + body
        << 3;
    QTest::newRow("an entity nothing declares")
        << start + kPublicDocumentType +
               "<plist version=\"1.0\"><dict><key>&e;</key></dict></plist>"
        << 3;
    QTest::newRow("64 attributes on the root") << start + plistWithAttributes(64) << 0;
    QTest::newRow("65 attributes on the root") << start + plistWithAttributes(65) << 3;
    QTest::newRow("elements nested 64 deep") << start + nested(64) << 0;
    QTest::newRow("elements nested 65 deep") << start + nested(65) << 3;
    QTest::newRow("cut short inside the root") << start + "<plist version=\"1.0\"><dict>" << 3;
    QTest::newRow("a second root") << start + body + body << 3;
    QTest::newRow("another root") << start + "<dict/>\n" << 3;
}

void InstallerSpctlTest::propertyListIsReadLikeATable() {
    QFETCH(QByteArray, propertyList);
    QFETCH(int, exitCode);
    QCOMPARE(assess(InstallerFixtures::diskImageWith(propertyList), kOpen,
                    anchorsPath(Anchors::testAuthority)),
             exitCode);
}

// A 1.2 MB image whose list expanded an entity 400,000 times grew the tool to 3.1 GB; one whose
// root had 100,000 attributes cost it seconds of processor time with their square.
void InstallerSpctlTest::costlyPropertyListStaysWithinAMemoryBound_data() {
    QTest::addColumn<QByteArray>("propertyList");
    QTest::newRow("400,000 references to a 4,096-character entity") << entityExpansion(400'000);
    QTest::newRow("100,000 attributes on the root")
        << kPropertyListStart + plistWithAttributes(100'000);
}

void InstallerSpctlTest::costlyPropertyListStaysWithinAMemoryBound() {
    QFETCH(QByteArray, propertyList);
    assessWithinAMemoryBound(InstallerFixtures::diskImageWith(propertyList), 3);
}

namespace {
enum class ListEncoding {
    utf8,
    utf8WithMark,
    usAsciiDeclared,
    utf16LittleEndianWithMark,
    utf16LittleEndian,
    utf16BigEndianWithMark,
    utf16BigEndian,
    utf32LittleEndianWithMark,
    utf7Declared,
    utf8MarkUtf16Declared,
    utf16MarkUtf8Declared,
};

QByteArray declaration(const char* encoding) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>\n";
}

QByteArray encoded(QStringEncoder::Encoding encoding, bool withMark, const QString& text) {
    QStringEncoder encoder(encoding, withMark ? QStringEncoder::Flag::WriteBom
                                              : QStringEncoder::Flag::Default);
    return encoder.encode(text);
}

// UTF-7 writes everything but a few ASCII characters as base64 of UTF-16BE between '+' and '-'.
QByteArray utf7(const QString& text) {
    const auto base64 =
        encoded(QStringEncoder::Utf16BE, false, text).toBase64(QByteArray::OmitTrailingEquals);
    return '+' + base64 + '-';
}

// `body`, the list after its declaration, written in `encoding` behind a declaration that names
// it or, for the disagreeing ones, another.
QByteArray listIn(ListEncoding encoding, const QString& body) {
    using Encoder = QStringEncoder;
    const auto withDeclaration = [&body](const char* name) {
        return QString::fromLatin1(declaration(name)) + body;
    };
    switch (encoding) {
    case ListEncoding::utf8:
        return declaration("UTF-8") + body.toUtf8();
    case ListEncoding::utf8WithMark:
        return encoded(Encoder::Utf8, true, withDeclaration("UTF-8"));
    case ListEncoding::usAsciiDeclared:
        return declaration("US-ASCII") + body.toUtf8();
    case ListEncoding::utf16LittleEndianWithMark:
        return encoded(Encoder::Utf16LE, true, withDeclaration("UTF-16"));
    case ListEncoding::utf16LittleEndian:
        return encoded(Encoder::Utf16LE, false, withDeclaration("UTF-16"));
    case ListEncoding::utf16BigEndianWithMark:
        return encoded(Encoder::Utf16BE, true, withDeclaration("UTF-16"));
    case ListEncoding::utf16BigEndian:
        return encoded(Encoder::Utf16BE, false, withDeclaration("UTF-16"));
    case ListEncoding::utf32LittleEndianWithMark:
        return encoded(Encoder::Utf32LE, true, withDeclaration("UTF-32"));
    case ListEncoding::utf7Declared:
        return declaration("UTF-7") + utf7(body);
    case ListEncoding::utf8MarkUtf16Declared:
        return encoded(Encoder::Utf8, true, withDeclaration("UTF-16"));
    case ListEncoding::utf16MarkUtf8Declared:
        return encoded(Encoder::Utf16LE, true, withDeclaration("UTF-8"));
    }
    return {};
}

// 65 attributes named and valued U+0122, whose UTF-16 and UTF-32 code units hold the byte of '"'.
QString rootWithQuoteBytes() {
    QString root = QStringLiteral("<plist");
    for (int index = 0; index < 65; ++index)
        root += QStringLiteral(" \u0122%1=\"\u0122\"").arg(index);
    return root + QStringLiteral("><dict/></plist>\n");
}
} // namespace

// The markup guard read every list as ASCII bytes while the reader decoded it by its mark, its
// first bytes or its declaration: in UTF-16, UTF-32 or UTF-7 the guard saw no document type and
// no attribute, and signed lists that declared an entity, or whose root had 65 attributes behind
// bytes the guard took for quotes, were trusted; an unsigned one expanding its entity 400,000
// times grew the tool to 3.1 GB.
void InstallerSpctlTest::propertyListIsReadAsUtf8Only_data() {
    QTest::addColumn<QByteArray>("propertyList");
    QTest::addColumn<int>("exitCode");
    const auto plain = QString::fromUtf8(kPublicDocumentType + kPropertyListBody);
    QTest::newRow("UTF-8") << listIn(ListEncoding::utf8, plain) << 0;
    QTest::newRow("UTF-8 with its mark") << listIn(ListEncoding::utf8WithMark, plain) << 0;
    QTest::newRow("US-ASCII declared") << listIn(ListEncoding::usAsciiDeclared, plain) << 0;
    QTest::newRow("UTF-8 holding a NUL")
        << listIn(ListEncoding::utf8, plain)
               .replace("resource-fork", QByteArray("resource\0fork", 13))
        << 3;
    QTest::newRow("invalid UTF-8")
        << listIn(ListEncoding::utf8, plain).replace("resource-fork", "resource\xff\xfe") << 3;
    const auto entity =
        QString::fromLatin1(entityExpansion(400'000).mid(kPropertyListStart.size()));
    const std::pair<const char*, ListEncoding> refused[] = {
        {"UTF-16LE with a mark", ListEncoding::utf16LittleEndianWithMark},
        {"UTF-16LE", ListEncoding::utf16LittleEndian},
        {"UTF-16BE with a mark", ListEncoding::utf16BigEndianWithMark},
        {"UTF-16BE", ListEncoding::utf16BigEndian},
        {"UTF-32LE with a mark", ListEncoding::utf32LittleEndianWithMark},
        {"UTF-7 declared", ListEncoding::utf7Declared},
        {"UTF-8 mark, UTF-16 declared", ListEncoding::utf8MarkUtf16Declared},
        {"UTF-16LE mark, UTF-8 declared", ListEncoding::utf16MarkUtf8Declared},
    };
    for (const auto& [name, encoding] : refused) {
        QTest::addRow("%s, an entity declared", name) << listIn(encoding, entity) << 3;
        QTest::addRow("%s, 65 attributes behind quote bytes", name)
            << listIn(encoding, rootWithQuoteBytes()) << 3;
        QTest::addRow("%s, plain", name) << listIn(encoding, plain) << 3;
    }
}

void InstallerSpctlTest::propertyListIsReadAsUtf8Only() {
    QFETCH(QByteArray, propertyList);
    QFETCH(int, exitCode);
    assessWithinAMemoryBound(InstallerFixtures::diskImageWith(propertyList), exitCode);
}

void InstallerSpctlTest::assessWithinAMemoryBound(const QByteArray& content, int exitCode) {
    // The address space keeps a tool that expands an entity from taking the machine's memory.
    constexpr rlim_t kAddressSpace = 2048ull * 1024 * 1024;
    QCOMPARE(
        assess(content, kOpen, anchorsPath(Anchors::testAuthority), {RLIM_INFINITY, kAddressSpace}),
        exitCode);
    // The largest resident size of any child so far, this tool run included.
    rusage usage{};
    QCOMPARE(getrusage(RUSAGE_CHILDREN, &usage), 0);
    QVERIFY2(usage.ru_maxrss < 64 * 1024, qPrintable(QString::number(usage.ru_maxrss)));
}

// Every certificate a table or a CMS signature listed was decoded before the signature was
// judged, so that a small file listing a tiny one hundreds of thousands of times cost the tool
// hundreds of MB.
void InstallerSpctlTest::certificateListsAreBounded_data() {
    QTest::addColumn<InstallerFixtures::ListedCertificates>("listed");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("the signer's and 15 others")
        << InstallerFixtures::ListedCertificates{15, 0} << 0;
    QTest::newRow("the signer's and 16 others")
        << InstallerFixtures::ListedCertificates{16, 0} << 3;
    QTest::newRow("the signer's and one of 200 KiB")
        << InstallerFixtures::ListedCertificates{1, 200 * 1024} << 0;
    QTest::newRow("the signer's and two of 130 KiB")
        << InstallerFixtures::ListedCertificates{2, 130 * 1024} << 3;
}

void InstallerSpctlTest::certificateListsAreBounded() {
    QFETCH(InstallerFixtures::ListedCertificates, listed);
    QFETCH(int, exitCode);
    const auto anchors = anchorsPath(Anchors::testAuthority);
    QCOMPARE(assess(InstallerFixtures::packageListing(listed), kInstall, anchors), exitCode);
    QCOMPARE(assess(InstallerFixtures::diskImageCarrying(listed), kOpen, anchors), exitCode);
}

// A run stopped by its processor time limit must reject the file as any failed check does.
void InstallerSpctlTest::toolRejectsOnceItsProcessorTimeIsUsedUp() {
    const auto anchors = anchorsPath(Anchors::testAuthority);
    const QByteArray payload(16 * 1024 * 1024, 'p');
    // Files may share their data: the tool hashes it for each of them.
    QCOMPARE(assess(InstallerFixtures::packageReading(payload, 2), kInstall, anchors), 0);
    // 64 GiB to hash, a minute of processor time here: far more than the one second given, on
    // a machine many times faster too.
    QCOMPARE(assess(InstallerFixtures::packageReading(payload, 4096), kInstall, anchors, {1}), 3);
}

QTEST_GUILESS_MAIN(InstallerSpctlTest)
#include "tst_installer_spctl.moc"
