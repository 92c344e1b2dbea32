/*
 * Tests InstallerPipeline end to end against a local HTTPS server that serves fixture installers.
 * makeTransfer chooses a destination in the installers folder. run downloads the file with a
 * bearer token and a cancel token, checks its size, SHA-256 digest and signature assessment, and
 * keeps it only when every check passes. HOME and XDG_DATA_HOME point into a temporary directory
 * for the whole test case, so the folder lies inside it. init gives each test a fresh server and
 * file set, and cleanup removes the folder. Other tests cover recheck, placement that follows no
 * link, and clearing a file left by a killed child process.
 */
#include "FakeInstallerFiles.h"
#include "HttpsTestServer.h"
#include "InstallerFixtures.h"
#include "ScriptedTool.h"
#include "TaskProbe.h"
#include "TestCertificates.h"
#include "core/DescribedError.h"
#include "website/InstallerPipeline.h"
#include "website/InstallersFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using Delivery = FakeInstallerFiles::Delivery;

namespace {
// A limit of 60 s for child processes and for the scripted tool to be reached.
constexpr int kChildWait = 60'000;

// What lies in `folder`, its own mode included: every entry with its kind, mode, link target
// and bytes, without following a link anywhere.
QStringList contentsOf(const QString& folder) {
    // lstat rather than stat: a link in the folder's place is reported with its own mode, not its
    // target's, and a missing path gives "missing".
    struct stat info {};
    if (lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return {QStringLiteral("missing")};
    // The mode is printed in octal, so a directory with mode 755 shows as "40755".
    QStringList contents{QStringLiteral(". %1").arg(info.st_mode, 0, 8)};
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const auto path = entries.next();
        // A link is never opened, so bytes reached through a link do not enter the listing; its
        // target appears instead.
        lstat(QFile::encodeName(path).constData(), &info);
        QFile file(path);
        const auto bytes = !S_ISLNK(info.st_mode) && file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                                    : QByteArray();
        contents.append(QStringLiteral("%1 %2 %3 %4")
                            .arg(entries.fileName())
                            .arg(info.st_mode, 0, 8)
                            .arg(QFile::symLinkTarget(path), QString::fromLatin1(bytes.toHex())));
    }
    // Sorting makes two snapshots comparable no matter what order the iterator returns entries in.
    contents.sort();
    return contents;
}

// Waits for a run in a child process to end; the file name of the installer it kept, or nothing
// when it failed.
QString installerKeptBy(QProcess& child) {
    // A timeout, a crash and a non-zero exit all give an empty string, which callers reject with
    // QVERIFY2.
    if (!child.waitForFinished(kChildWait) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        return {};
    // The child prints the path of the installer it kept on standard output. Only the file name is
    // returned, so it can be compared with folderEntries.
    return QFileInfo(QString::fromUtf8(child.readAllStandardOutput())).fileName();
}

QString errorTextOf(const std::exception_ptr& error) {
    try {
        // Any exception other than FileSystemError comes back with a prefix, so comparing it with
        // an expected file-system message fails and shows what was thrown. Exceptions not derived
        // from std::exception propagate.
        std::rethrow_exception(error);
    } catch (const FileSystemError& fileError) {
        return fileError.description();
    } catch (const std::exception& other) {
        return QStringLiteral("not a file system error: ") + QString::fromUtf8(other.what());
    }
}
} // namespace

// Download plus verification: only a complete, unaltered, signed installer stays on disk.
class InstallerPipelineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void keepsOnlyVerifiedInstallers_data();
    void keepsOnlyVerifiedInstallers();
    void recheckCatchesAChangedFile();
    void placementFollowsNoLink_data();
    void placementFollowsNoLink();
    void startRemovesTheInstallerAKilledCheckLeft_data();
    void startRemovesTheInstallerAKilledCheckLeft();

private:
    [[nodiscard]] QStringList folderEntries() const;
    [[nodiscard]] WebsiteInstallerManifest signedPackageManifest() const;
    [[nodiscard]] InstallerPipeline serverPipeline() const;
    void startInChild(QProcess& child, const WebsiteInstallerManifest& manifest,
                      const QString& assessmentTool) const;

    // A temporary home for the whole test case; it lives as long as the test object.
    QTemporaryDir m_home;
    // Resolved once, after the environment is redirected, and shared by every test and by cleanup.
    QString m_folder;
    std::unique_ptr<HttpsTestServer> m_server;
    std::unique_ptr<FakeInstallerFiles> m_files;
};

void InstallerPipelineTest::initTestCase() {
    // These must be set before InstallersFolder::path is called below, so that the folder lies
    // inside the temporary home.
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toUtf8());
    // Needed so the pipeline's HTTPS requests to the test server are accepted.
    trustTestCertificateAuthority();
    m_folder = InstallersFolder::path();
}

void InstallerPipelineTest::init() {
    m_server = std::make_unique<HttpsTestServer>();
    m_files = std::make_unique<FakeInstallerFiles>(*m_server);
    m_server->start();
    // The data rows refer to these three names; init registers them again before every test.
    m_files->add(QStringLiteral("signed.pkg"), InstallerFixtures::package());
    m_files->add(QStringLiteral("signed.dmg"), InstallerFixtures::diskImage());
    m_files->add(QStringLiteral("unsigned.pkg"),
                 InstallerFixtures::package(InstallerFixtures::PackageFlaw::noSignature));
}

// Removing the folder lets each test start with no entries, which the folderEntries comparisons
// rely on. QFile::remove fails on a real directory, which is then emptied recursively.
void InstallerPipelineTest::cleanup() {
    m_server.reset();
    m_files.reset();
    // A link in place of the folder goes alone: what it points at is not ours to empty.
    if (!QFile::remove(m_folder))
        QDir(m_folder).removeRecursively();
}

QStringList InstallerPipelineTest::folderEntries() const {
    // Hidden files are listed too, so a leftover whose name starts with a dot still counts.
    return QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The manifest of "A.pkg", served as the signed package and describing it truly.
WebsiteInstallerManifest InstallerPipelineTest::signedPackageManifest() const {
    // The size and digest come from the same fixture the server serves as signed.pkg, so every
    // check passes unless a test changes something.
    const auto content = InstallerFixtures::package();
    WebsiteInstallerManifest manifest;
    manifest.filename = QStringLiteral("A.pkg");
    manifest.bytes = content.size();
    manifest.sha256 =
        QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
    manifest.downloadUrl = m_server->url(FakeInstallerFiles::path(QStringLiteral("signed.pkg")));
    return manifest;
}

// A pipeline over the test server, assessing installers against the test authority.
InstallerPipeline InstallerPipelineTest::serverPipeline() const {
    // Signature assessment runs the tool at CORVEXA_SPCTL_PATH with the test authority's
    // certificate.
    return InstallerPipeline(XeloWebsiteConfiguration(m_server->baseURL()), nullptr,
                             InstallerAssessment(QStringLiteral(CORVEXA_SPCTL_PATH),
                                                 TestCertificates::shared().caCertificatePath));
}

// Downloads and checks `manifest` in a process of its own, as one run of the program would.
void InstallerPipelineTest::startInChild(QProcess& child, const WebsiteInstallerManifest& manifest,
                                         const QString& assessmentTool) const {
    // The arguments are positional. Running in a separate process lets the test kill a run in the
    // middle of its check.
    child.start(QStringLiteral(PIPELINE_PROBE),
                {TestCertificates::shared().caCertificatePath, m_server->baseURL(),
                 manifest.downloadUrl.toString(), manifest.filename,
                 QString::number(manifest.bytes), manifest.sha256, assessmentTool});
}

// path is what the server is asked for, and manifest.bytes comes from the fixture at that path.
// servedAs decides only the digest. In "other digest", for example, signed.pkg is fetched with a
// matching size but carries the digest of signed.dmg, so the integrity check fails.
void InstallerPipelineTest::keepsOnlyVerifiedInstallers_data() {
    QTest::addColumn<QString>("filename");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("servedAs"); // which fixture the manifest describes
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("error");
    const auto integrity = QStringLiteral("The installer did not pass its integrity check. "
                                          "Download it again.");
    const auto pkg = FakeInstallerFiles::path(QStringLiteral("signed.pkg"));
    // The upper-case "A.PKG" still ends in ".pkg", which the test checks later.
    QTest::newRow("signed package") << "A.PKG" << pkg << QByteArray("signed.pkg") << false << "";
    QTest::newRow("signed disk image")
        << "A.dmg" << FakeInstallerFiles::path(QStringLiteral("signed.dmg"))
        << QByteArray("signed.dmg") << false << "";
    // The manifest gives the full size of signed.pkg while the server sends one byte fewer.
    QTest::newRow("one byte short")
        << "A.pkg" << FakeInstallerFiles::path(QStringLiteral("signed.pkg"), Delivery::oneByteShort)
        << QByteArray("signed.pkg") << false << integrity;
    QTest::newRow("other digest") << "A.pkg" << pkg << QByteArray("signed.dmg") << false
                                  << integrity;
    QTest::newRow("unsigned") << "A.pkg" << FakeInstallerFiles::path(QStringLiteral("unsigned.pkg"))
                              << QByteArray("unsigned.pkg") << false
                              << QStringLiteral("macOS could not verify this installer\u2019s "
                                                "signature. Contact Quandrel support.");
    // These paths are not served. The fixture lambda falls back to the signed package's size, so
    // only the HTTP status decides the error.
    QTest::newRow("404") << "A.pkg"
                         << "installers/missing" << QByteArray("signed.pkg") << false
                         << QStringLiteral(
                                "The website returned an error (404). Please try again.");
    QTest::newRow("401") << "A.pkg"
                         << "installers/unauthorized" << QByteArray("signed.pkg") << false
                         << QStringLiteral("Your connection expired. Please sign in again.");
    // The token is cancelled before run begins, which must still end with the cancelled message
    // and no file.
    QTest::newRow("cancelled") << "A.pkg" << pkg << QByteArray("signed.pkg") << true
                               << QStringLiteral("The operation was cancelled.");
}

void InstallerPipelineTest::keepsOnlyVerifiedInstallers() {
    QFETCH(QString, filename);
    QFETCH(QString, path);
    QFETCH(QByteArray, servedAs);
    QFETCH(bool, cancel);
    QFETCH(QString, error);
    // The fixture is chosen by substring. "unsigned.pkg" is tested before the default, because the
    // name "signed.pkg" is a substring of it.
    const auto fixture = [](const QString& name) {
        return name.contains(u"signed.dmg") ? InstallerFixtures::diskImage()
               : name.contains(u"unsigned.pkg")
                   ? InstallerFixtures::package(InstallerFixtures::PackageFlaw::noSignature)
                   : InstallerFixtures::package();
    };
    const auto described = fixture(QString::fromLatin1(servedAs));
    WebsiteInstallerManifest manifest;
    manifest.filename = filename;
    manifest.bytes = fixture(path).size();
    manifest.sha256 = QString::fromLatin1(
        QCryptographicHash::hash(described, QCryptographicHash::Sha256).toHex());
    manifest.downloadUrl = m_server->url(path);
    const InstallerPipeline pipeline = serverPipeline();
    // The destination is fixed before the download starts; on success run must return exactly this
    // path.
    const auto transfer = pipeline.makeTransfer(manifest, {});
    CancelSource source;
    if (cancel)
        source.cancel();
    TaskProbe<QString> probe(
        [&] { return pipeline.run(transfer, manifest, QStringLiteral("tok"), source.token()); });
    QTRY_VERIFY_WITH_TIMEOUT(probe.finished(), 30'000);

    QCOMPARE(probe.errorText(), error);
    if (error.isEmpty()) {
        QCOMPARE(probe.value(), transfer->destination());
        // The kept file takes the lower-cased extension of the manifest's name, so "A.PKG" ends in
        // ".pkg".
        QVERIFY(probe.value().endsWith(u'.' + filename.section(u'.', -1).toLower()));
        QCOMPARE(folderEntries().size(), 1);
        // The server must have received the token as a bearer Authorization header.
        QCOMPARE(m_files->lastAuthorization(), QByteArray("Bearer tok"));
    } else {
        // Any failure, cancellation included, leaves no file in the folder.
        QCOMPARE(folderEntries(), QStringList());
    }
}

void InstallerPipelineTest::recheckCatchesAChangedFile() {
    m_files->add(QStringLiteral("signed.pkg"), InstallerFixtures::package());
    const auto manifest = signedPackageManifest();
    const InstallerPipeline pipeline = serverPipeline();
    TaskProbe<QString> download(
        [&] { return pipeline.run(pipeline.makeTransfer(manifest, {}), manifest, "t", {}); });
    QTRY_VERIFY_WITH_TIMEOUT(download.finished(), 30'000);
    const auto file = download.value();

    // A recheck of an unchanged file against the same manifest must succeed.
    TaskProbe<void> same([&] { return pipeline.recheck(file, manifest, {}); });
    QTRY_VERIFY(same.finished());
    QVERIFY2(!same.failed(), qPrintable(same.errorText()));

    auto republished = manifest;
    // A digest that does not match the file on disk, as if the manifest had been republished.
    republished.sha256 = QString(64, u'0');
    TaskProbe<void> changed([&] { return pipeline.recheck(file, republished, {}); });
    QTRY_VERIFY(changed.finished());
    QVERIFY(changed.failed());
    QVERIFY(QFile::exists(file)); // a failed re-check keeps the file
}

void InstallerPipelineTest::placementFollowsNoLink_data() {
    QTest::addColumn<QString>("planted"); // what waits at the file's name, or in the folder's place
    QTest::addColumn<QString>("error");   // %1: the file's name, %2: the folder's path
    // %1 is filled in after makeTransfer has chosen the file name.
    const auto taken = QStringLiteral(
        "\u201c%1\u201d couldn\u2019t be moved because an item with the same name already exists.");
    QTest::newRow("dangling link at the name") << "dangling link" << taken;
    QTest::newRow("link to a file at the name") << "file link" << taken;
    QTest::newRow("plain file at the name") << "plain file" << taken;
    QTest::newRow("link in place of the folder")
        << "folder link"
        << QStringLiteral("The installers folder \u201c%2\u201d is a link to another place. "
                          "Remove the link and try again.");
}

// Nothing outside the installers folder is created or changed, whatever waits in the way, and
// what waits at the file's name stays as it was.
void InstallerPipelineTest::placementFollowsNoLink() {
    QFETCH(QString, planted);
    QFETCH(QString, error);
    // A directory outside the installers folder holding a file of the user's. Every row checks
    // that the pipeline leaves both untouched.
    const QTemporaryDir elsewhere;
    const auto outside = elsewhere.path() + QStringLiteral("/Documents");
    QVERIFY(QDir().mkdir(outside, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther));
    QFile letter(outside + QStringLiteral("/letter.txt"));
    QVERIFY(letter.open(QIODevice::WriteOnly));
    letter.write("the user's own");
    letter.close();
    // The folder is replaced by a link before makeTransfer runs. makeTransfer can therefore throw,
    // which is why it sits inside the try block.
    if (planted == u"folder link") {
        QVERIFY(QDir().mkpath(QFileInfo(m_folder).path()));
        QVERIFY(QFile::link(outside, m_folder));
    }
    const auto outsideBefore = contentsOf(outside);

    const auto manifest = signedPackageManifest();
    const InstallerPipeline pipeline = serverPipeline();
    std::exception_ptr failure;
    QString name;
    QStringList folderBefore;
    try {
        const auto transfer = pipeline.makeTransfer(manifest, {});
        name = QFileInfo(transfer->destination()).fileName();
        // Each planted item sits at the destination name: a link to a missing file outside, a link
        // to the letter, or a copy of the letter.
        if (planted == u"dangling link")
            QVERIFY(
                QFile::link(outside + QStringLiteral("/installer.pkg"), transfer->destination()));
        else if (planted == u"file link")
            QVERIFY(QFile::link(letter.fileName(), transfer->destination()));
        else if (planted == u"plain file")
            QVERIFY(QFile::copy(letter.fileName(), transfer->destination()));
        // The snapshot is taken only once makeTransfer has succeeded. In the folder-link row it
        // stays empty, and the check at the end is skipped.
        folderBefore = contentsOf(m_folder);
        TaskProbe<QString> probe(
            [&] { return pipeline.run(transfer, manifest, QStringLiteral("tok"), {}); });
        QTRY_VERIFY_WITH_TIMEOUT(probe.finished(), 30'000);
        failure = probe.error();
    } catch (...) {
        failure = std::current_exception();
    }

    // Every row must fail, whether in makeTransfer or in run.
    QVERIFY2(failure, "the installer was placed");
    QCOMPARE(
        errorTextOf(failure),
        QString(error).replace(QStringLiteral("%1"), name).replace(QStringLiteral("%2"), m_folder));
    // The comparison covers modes and link targets, so even a change of permissions outside would
    // fail it.
    QCOMPARE(contentsOf(outside), outsideBefore);
    if (!folderBefore.isEmpty())
        QCOMPARE(contentsOf(m_folder), folderBefore);
}

void InstallerPipelineTest::startRemovesTheInstallerAKilledCheckLeft_data() {
    QTest::addColumn<bool>("killed");
    QTest::newRow("run killed during the check") << true;
    // Another instance starting meanwhile must leave a check that still runs alone.
    QTest::newRow("run still checking") << false;
}

// A run killed while its installer was checked left the unchecked file under its final name,
// and every later start kept it.
void InstallerPipelineTest::startRemovesTheInstallerAKilledCheckLeft() {
    // A first child runs with the tool released and keeps its installer. A second child is then
    // held inside the tool after placing its file. removeLeftoverPartialFiles, standing in for a
    // later start, must remove that file if its run was killed, and must leave it alone if the run
    // is still checking.
    QFETCH(bool, killed);
    const auto manifest = signedPackageManifest();
    ScriptedTool assessment;
    // The guard releases the tool on every exit, including a failed QVERIFY, so a held child is
    // never left blocked.
    const auto releaseAssessment = qScopeGuard([&assessment] { assessment.setHeld(false); });
    QProcess earlier;
    startInChild(earlier, manifest, assessment.path());
    // The first run's file, which every later start must keep.
    QStringList expected{installerKeptBy(earlier)};
    QVERIFY2(!expected.first().isEmpty(), earlier.readAllStandardError().constData());

    assessment.setHeld(true);
    QProcess checking;
    startInChild(checking, manifest, assessment.path());
    // The tool has the placed file.
    QTRY_COMPARE_WITH_TIMEOUT(assessment.runs().size(), 2, kChildWait);
    if (killed) {
        checking.kill();
        QVERIFY(checking.waitForFinished(kChildWait));
    }
    // Runs while the killed child's file still sits under its final name, or while the live child
    // is still held.
    InstallersFolder::removeLeftoverPartialFiles();
    if (!killed) {
        assessment.setHeld(false);
        // Once released, the live run finishes and keeps its own file, so both files are expected.
        expected << installerKeptBy(checking);
        QVERIFY2(!expected.last().isEmpty(), checking.readAllStandardError().constData());
    }
    // Sorted to match the order of QDir's name-sorted listing.
    expected.sort();
    QCOMPARE(folderEntries(), expected);
}

QTEST_GUILESS_MAIN(InstallerPipelineTest)
#include "tst_installer_pipeline.moc"
