/*
 * Drives the website service's installer download and hand-off against a fake website and a
 * scripted assessment tool, all under a temporary home directory. Each test publishes a manifest
 * and a file with publish or publishLargeThrottled, starts downloadInstaller or prepareInstaller
 * wrapped in a TaskProbe through download() and prepare(), and then checks the error text, the
 * requests the fake website logged, the files left in the installers folder and the tool's
 * recorded runs. init builds a fresh rig and saved session before every test, and cleanup destroys
 * it and deletes the installers folder, so no file or remembered download carries over between
 * tests. Pause, resume and sign-out are issued as separate TaskProbes while a download is held
 * mid-flight by throttled, stalled or delayed responses.
 */
#include "ScriptedTool.h"
#include "TestCertificates.h"
#include "WebsiteRig.h"
#include "website/InstallersFolder.h"
#include "website/XeloWebsiteError.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace std::chrono_literals;
using Delivery = FakeInstallerFiles::Delivery;

namespace {
const auto kProduct = QStringLiteral("magnatrel");
const auto kVersion = QStringLiteral("2.1.0");
// Manifest REST path, used both to look up logged requests and to delay or count them.
const auto kManifest = FakeWebsite::kRest + QStringLiteral("products/magnatrel/manifest");
// Formats the product supports and the default request formats; a request must overlap these or
// the service refuses it.
const auto kFormats = XeloPluginFormats{XeloPluginFormat::vst3, XeloPluginFormat::aax};
// Timeout in milliseconds for every QTRY wait in this file.
constexpr int kWait = 30'000;

// Built anew on each call, so every service call gets its own product value with supportedFormats
// set to kFormats.
CorvexaProduct magnatrel() {
    CorvexaProduct product(kProduct, QStringLiteral("Magnatrel"), QStringLiteral("Tape"),
                           QStringLiteral("Warm tape colour."), QStringLiteral("2.0.0"), kVersion,
                           148, XeloPluginArtwork::generic, {});
    product.supportedFormats = kFormats;
    return product;
}

// Expected error text comes from the error type itself, so the rows follow its wording instead of
// hard-coding it.
QString textOf(XeloWebsiteError::Case kind) {
    return XeloWebsiteError(kind).description();
}

// Returns an empty array when the file can't be opened, so a comparison with real content fails
// instead of crashing.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A small stand-in installer; the scripted assessment tool trusts whatever it is told to.
QByteArray installerBytes(char fill = 'i') {
    // Always 40,000 bytes, so two calls with different fill characters give equal sizes but
    // different digests; the republish test relies on this.
    return QByteArray(40'000, fill);
}

using Download = TaskProbe<XeloInstallerDestination>;
} // namespace

// Installer downloads through the website service: manifest, transfer, checks, the remembered
// file and its re-check, pause and sign-out.
class InstallerServiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void noSharedFormatSendsNothing();
    void manifestIsCheckedBeforeAnyFile_data();
    void manifestIsCheckedBeforeAnyFile();
    void verifiedDownloadIsKeptAndRechecked_data();
    void verifiedDownloadIsKeptAndRechecked();
    void failedDownloadLeavesNothing_data();
    void failedDownloadLeavesNothing();
    void secondDownloadKeepsBothFilesAndPreparesTheNewer();
    void prepareWithoutRememberedFileSendsNothing_data();
    void prepareWithoutRememberedFileSendsNothing();
    void republishedInstallerFailsRecheckAndKeepsTheFile();
    void pauseStopsTheServerAndResumeCompletes();
    void pauseBeforeTheTransferIsHonouredAndNeverLeaks();
    void signOutEndsTheRunningDownload_data();
    void signOutEndsTheRunningDownload();
    void olderDownloadEndingLateLeavesTheNewerPausable();
    void lateSignOutLeavesTheNewerAccountsDownload();
    void lateSignOutTakesOnlyTheDepartingAccountsFiles_data();
    void lateSignOutTakesOnlyTheDepartingAccountsFiles();

private:
    // Serves `content` as `name` and publishes a manifest for it.
    QJsonObject publish(const QString& name, const QByteArray& content,
                        Delivery delivery = Delivery::exact,
                        const QString& filename = QStringLiteral("Magnatrel.pkg"));
    // Serves a generated installer of `size` bytes slowly, so a test can act mid-transfer.
    FakeInstallerFiles& publishLargeThrottled(qint64 size);
    // Defaults to no cancel token and the product's own formats; tests pass a token only when they
    // must cancel this download alone.
    Download download(CancelToken token = {}, XeloPluginFormats formats = kFormats);
    Download prepare();
    // Signs in through the browser; the website no longer takes the saved sign-in.
    void signInAnotherAccount();
    [[nodiscard]] QStringList folderEntries() const;
    // Waits until the server has sent nothing more for a while, and says how much it sent.
    qint64 settledBytesSent();

    // Made HOME and XDG_DATA_HOME in initTestCase and kept for the whole run.
    QTemporaryDir m_home;
    // Recreated in init for every test, so its recorded runs, exit status and held state start
    // fresh.
    std::unique_ptr<ScriptedTool> m_spctl;
    std::unique_ptr<WebsiteRig> m_rig;
    // Shared so the progress callback keeps its own reference, independent of this member; init
    // replaces it with an empty list for each test.
    std::shared_ptr<QList<double>> m_progress;
};

// The environment is set once, before any rig exists, so paths derived from HOME or XDG_DATA_HOME
// land inside the temporary directory.
void InstallerServiceTest::initTestCase() {
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toUtf8());
    trustTestCertificateAuthority();
}

void InstallerServiceTest::init() {
    m_spctl = std::make_unique<ScriptedTool>();
    // The first tool path points nowhere; only the scripted tool's path is real, and its runs are
    // what the tests inspect.
    m_rig = std::make_unique<WebsiteRig>(
        QString(),
        XeloWordPressService::Tools{QStringLiteral("/nonexistent/pkgutil"), m_spctl->path()});
    // A session issued at the rig's current time is saved before each test, so the service starts
    // signed in.
    m_rig->saveSession(m_rig->website.issueSession(m_rig->now));
    m_progress = std::make_shared<QList<double>>();
}

void InstallerServiceTest::cleanup() {
    // The rig goes first, ending its service before the installers folder is deleted under it.
    m_rig.reset();
    QDir(InstallersFolder::path()).removeRecursively();
}

QJsonObject InstallerServiceTest::publish(const QString& name, const QByteArray& content,
                                          Delivery delivery, const QString& filename) {
    // The file is served under `name`, while the manifest advertises `filename`; the kept file's
    // extension follows the manifest, not the served name.
    m_rig->website.files().add(name, content);
    const auto address = m_rig->website.fileAddress(FakeInstallerFiles::path(name, delivery));
    // Digest and size come from `content`, so they match unless the chosen delivery alters the
    // bytes served. The manifest is returned so a test can edit and republish it.
    auto manifest = FakeWebsite::manifestFor(kProduct, kVersion, filename, content, address);
    m_rig->website.setManifest(kProduct, manifest);
    return manifest;
}

FakeInstallerFiles& InstallerServiceTest::publishLargeThrottled(qint64 size) {
    auto& files = m_rig->website.files();
    // Generated content replaces any earlier file of this name; the manifest below describes the
    // full range from 0 to `size`, so only a complete transfer passes.
    files.addGenerated(QStringLiteral("big.pkg"), size);
    files.setThrottle(128 * 1024, 5ms);
    const auto address = m_rig->website.fileAddress(
        FakeInstallerFiles::path(QStringLiteral("big.pkg"), Delivery::throttled));
    m_rig->website.setManifest(
        kProduct, FakeWebsite::manifestFor(kProduct, kVersion, QStringLiteral("Big.pkg"),
                                           FakeInstallerFiles::generated(0, size), address));
    // Returned so tests can read bytesSent and requestCount for this transfer.
    return files;
}

Download InstallerServiceTest::download(CancelToken token, XeloPluginFormats formats) {
    auto& service = m_rig->service;
    const auto progress = m_progress;
    // The service is captured by reference and progress by value; every callback value is appended
    // in order, which later tests check for sorting and a final 1.0.
    return Download([&service, progress, token, formats] {
        return service.downloadInstaller(
            magnatrel(), formats, [progress](double value) { progress->append(value); }, token);
    });
}

Download InstallerServiceTest::prepare() {
    auto& service = m_rig->service;
    // Uses default formats and an empty cancel token; no progress is recorded for hand-off.
    return Download([&service] { return service.prepareInstaller(magnatrel(), kFormats, {}); });
}

void InstallerServiceTest::signInAnotherAccount() {
    // Both token kinds are expired so no renewal can succeed.
    m_rig->website.expireAccessTokens();
    m_rig->website.expireRefreshTokens();
    TaskProbe<CorvexaAccount> signingIn([this] { return m_rig->service.signIn({}); });
    AWAIT_PROBE(signingIn);
    // A failed check here returns only from this helper, and the calling test then carries on.
    QVERIFY2(!signingIn.failed(), qPrintable(signingIn.errorText()));
    // Exactly one browser page must have opened for this sign-in.
    QCOMPARE(m_rig->browser->pages.size(), 1);
}

QStringList InstallerServiceTest::folderEntries() const {
    return QDir(InstallersFolder::path())
        .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Starts at -1 so the first comparison always differs and at least one reading is taken.
qint64 InstallerServiceTest::settledBytesSent() {
    qint64 settled = -1;
    // Stops when two readings 250 ms apart match, or after 40 attempts (about 10 seconds).
    // Example: readings 1000, 2000, 2000 end the loop on the third pass and return 2000. If the
    // count never steadies, the last reading is returned even though it is still moving.
    for (int attempt = 0; attempt < 40 && settled != m_rig->website.files().bytesSent();
         ++attempt) {
        settled = m_rig->website.files().bytesSent();
        QTest::qWait(250);
    }
    return settled;
}

void InstallerServiceTest::noSharedFormatSendsNothing() {
    publish(QStringLiteral("a.pkg"), installerBytes());
    // Only audioUnits is asked for, which kFormats lacks, so the service refuses the request.
    auto probe = download({}, {XeloPluginFormat::audioUnits});
    AWAIT_PROBE(probe);
    QCOMPARE(probe.errorText(), QStringLiteral("Choose at least one plugin format."));
    // The refusal happens before any request, not even the manifest, reaches the website.
    QVERIFY(m_rig->website.requests().isEmpty());
}

void InstallerServiceTest::manifestIsCheckedBeforeAnyFile_data() {
    QTest::addColumn<QVariantMap>("changes"); // key -> new value; an invalid value removes it
    QTest::addColumn<bool>("fileRequested");
    QTest::addColumn<QString>("error");
    // Every row but one expects the integrity error; the file-type error appears only where the
    // filename alone is wrong.
    const auto integrity = textOf(XeloWebsiteError::Case::integrity);
    const auto type = textOf(XeloWebsiteError::Case::installerType);
    // The `%port` placeholder is filled with the live port in the test body, so each URL row
    // differs from a valid address only in the part under test.
    const auto file = QStringLiteral("localhost:%port/installers/exact/a.pkg");
    const auto change = [](const char* key, const QVariant& value) {
        return QVariantMap{{QString::fromLatin1(key), value}};
    };
    QTest::newRow("other product") << change("product_id", "glowmere") << false << integrity;
    QTest::newRow("other version") << change("version", "2.1.1") << false << integrity;
    QTest::newRow("0 bytes") << change("bytes", 0) << false << integrity;
    // 10 GiB is allowed: the file is fetched and then fails its size check.
    QTest::newRow("10 GiB") << change("bytes", 10'737'418'240LL) << true << integrity;
    QTest::newRow("10 GiB + 1") << change("bytes", 10'737'418'241LL) << false << integrity;
    QTest::newRow("upper-case digest") << change("sha256", "UPPER") << false << integrity;
    QTest::newRow("63-digit digest") << change("sha256", QString(63, u'a')) << false << integrity;
    QTest::newRow("other host") << change("download_url", "https://127.0.0.1:%port/installers/a")
                                << false << integrity;
    QTest::newRow("plain http") << change("download_url", QStringLiteral("http://") + file) << false
                                << integrity;
    QTest::newRow("user name") << change("download_url", QStringLiteral("https://ada@") + file)
                               << false << integrity;
    QTest::newRow("zip") << change("filename", "Magnatrel.zip") << false << type;
    QTest::newRow("no extension") << change("filename", "Magnatrel") << false << type;
    // Both fields change, yet the integrity error is expected, so the version mismatch is reported
    // instead of the file-type error.
    QTest::newRow("zip of another version")
        << QVariantMap{{QStringLiteral("filename"), QStringLiteral("Magnatrel.zip")},
                       {QStringLiteral("version"), QStringLiteral("9")}}
        << false << integrity;
    // Removing the field gives a decoding error rather than one of the website error cases.
    QTest::newRow("no receipt id")
        << change("receipt_id", QVariant()) << false
        << QStringLiteral("The data couldn\u2019t be read because it is missing.");
}

void InstallerServiceTest::manifestIsCheckedBeforeAnyFile() {
    QFETCH(QVariantMap, changes);
    QFETCH(bool, fileRequested);
    QFETCH(QString, error);
    auto manifest = publish(QStringLiteral("a.pkg"), installerBytes());
    for (const auto& [key, value] : changes.asKeyValueRange()) {
        // An invalid QVariant marks a key for removal, as the receipt row uses.
        if (!value.isValid()) {
            manifest.remove(key);
            continue;
        }
        auto json = QJsonValue::fromVariant(value);
        // The marker is replaced by the real digest in upper case, so the row differs from a valid
        // manifest only in letter case.
        if (key == u"sha256" && value.toString() == u"UPPER")
            json = manifest.value(key).toString().toUpper();
        if (key == u"download_url")
            json = value.toString().replace(QStringLiteral("%port"),
                                            QString::number(m_rig->website.port()));
        manifest.insert(key, json);
    }
    // The edited manifest replaces the one publish set up.
    m_rig->website.setManifest(kProduct, manifest);
    auto probe = download();
    AWAIT_PROBE(probe);
    QCOMPARE(probe.errorText(), error);
    // Only the 10 GiB row reaches the file; every other row is rejected from the manifest alone.
    QCOMPARE(m_rig->website.files().requestCount(), fileRequested ? 1 : 0);
    // No row leaves a file behind, including the one whose file was fetched.
    QCOMPARE(folderEntries(), QStringList());
}

void InstallerServiceTest::verifiedDownloadIsKeptAndRechecked_data() {
    QTest::addColumn<QString>("filename");
    QTest::addColumn<QString>("assessment");
    // An upper-case extension is still assessed as a package; a disk image gets the open type with
    // a primary-signature context.
    QTest::newRow("package, upper-case extension") << "Magnatrel.PKG"
                                                   << "--assess --type install %1";
    QTest::newRow("disk image") << "Magnatrel.dmg"
                                << "--assess --type open --context context:primary-signature %1";
}

void InstallerServiceTest::verifiedDownloadIsKeptAndRechecked() {
    QFETCH(QString, filename);
    QFETCH(QString, assessment);
    const auto content = installerBytes();
    // Served as a.bin, so any extension on the kept file must come from the manifest filename.
    publish(QStringLiteral("a.bin"), content, Delivery::exact, filename);
    auto probe = download();
    QTRY_VERIFY_WITH_TIMEOUT(probe.finished(), kWait);
    QVERIFY2(!probe.failed(), qPrintable(probe.errorText()));

    const auto file = probe.value().fileURL().toLocalFile();
    QCOMPARE(probe.value().kind(), XeloInstallerDestination::Case::localFile);
    QCOMPARE(QFileInfo(file).path(), InstallersFolder::path());
    // The kept file ends with the manifest's last suffix in lower case; for example Magnatrel.PKG
    // gives a name ending in .pkg.
    QVERIFY(file.endsWith(u'.' + filename.section(u'.', -1).toLower()));
    QCOMPARE(folderEntries(), QStringList{QFileInfo(file).fileName()});
    QCOMPARE(contentOf(file), content);
    QVERIFY(!m_progress->isEmpty());
    // Progress must finish at exactly 1.0 and never step backwards.
    QCOMPARE(m_progress->last(), 1.0);
    QVERIFY(std::is_sorted(m_progress->begin(), m_progress->end()));
    // Exactly one assessment ran, with the arguments for this file's type and its path.
    QCOMPARE(m_spctl->runs(), QStringList{assessment.arg(file)});
    const auto manifestRequest = m_rig->website.requests(QStringLiteral("GET"), kManifest);
    QCOMPARE(manifestRequest.size(), 1);
    // The manifest request asks for JSON and carries the stored session's bearer token.
    QCOMPARE(manifestRequest[0].header(QStringLiteral("accept")),
             QStringLiteral("application/json"));
    const auto bearer = QStringLiteral("Bearer ") + m_rig->storedSession()->accessToken;
    QCOMPARE(manifestRequest[0].header(QStringLiteral("authorization")), bearer);
    const auto fileRequest = m_rig->website.requests().last();
    QVERIFY(fileRequest.path.startsWith(u"installers/exact/"));
    QCOMPARE(fileRequest.header(QStringLiteral("authorization")), bearer);
    // The file request carries the same token but no Accept header.
    QVERIFY(!fileRequest.headers.contains(QStringLiteral("accept")));

    // Right before hand-off: the manifest again, then digest and assessment of the same file.
    auto prepared = prepare();
    QTRY_VERIFY_WITH_TIMEOUT(prepared.finished(), kWait);
    QVERIFY2(!prepared.failed(), qPrintable(prepared.errorText()));
    // Hand-off gives back the same destination, after fetching the manifest a second time and
    // running the assessment a second time.
    QCOMPARE(prepared.value(), probe.value());
    QCOMPARE(m_rig->website.count(QStringLiteral("GET"), kManifest), 2);
    QCOMPARE(m_spctl->runs().size(), 2);
}

void InstallerServiceTest::failedDownloadLeavesNothing_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("untrusted");
    QTest::addColumn<QString>("error");
    const auto integrity = textOf(XeloWebsiteError::Case::integrity);
    QTest::newRow("one byte short")
        << FakeInstallerFiles::path(QStringLiteral("a.pkg"), Delivery::oneByteShort) << false
        << integrity;
    QTest::newRow("one byte long")
        << FakeInstallerFiles::path(QStringLiteral("a.pkg"), Delivery::oneByteLong) << false
        << integrity;
    QTest::newRow("404") << "installers/missing" << false
                         << XeloWebsiteError::status(404).description();
    // The file request is never retried: a second 401 would mean a refresh and a new attempt.
    QTest::newRow("401") << "installers/unauthorized" << false
                         << textOf(XeloWebsiteError::Case::signInRequired);
    // The file is served exactly; the failure comes only from the tool's exit status set below.
    QTest::newRow("untrusted") << FakeInstallerFiles::path(QStringLiteral("a.pkg")) << true
                               << textOf(XeloWebsiteError::Case::untrustedInstaller);
}

void InstallerServiceTest::failedDownloadLeavesNothing() {
    QFETCH(QString, route);
    QFETCH(bool, untrusted);
    QFETCH(QString, error);
    auto manifest = publish(QStringLiteral("a.pkg"), installerBytes());
    // The route replaces the download address, and the manifest is published again with it.
    manifest.insert(QStringLiteral("download_url"), m_rig->website.fileAddress(route));
    m_rig->website.setManifest(kProduct, manifest);
    // Only the untrusted row makes the scripted tool exit with 3; the others exit with 0.
    m_spctl->setExitStatus(untrusted ? 3 : 0);
    auto probe = download();
    QTRY_VERIFY_WITH_TIMEOUT(probe.finished(), kWait);
    QCOMPARE(probe.errorText(), error);
    QCOMPARE(folderEntries(), QStringList());
    // In every row the file is requested exactly once and no token renewal is posted.
    QCOMPARE(m_rig->website.files().requestCount(), 1);
    QCOMPARE(m_rig->restCount(QStringLiteral("POST"), QStringLiteral("token")), 0);
    auto prepared = prepare();
    AWAIT_PROBE(prepared);
    // A failed download leaves nothing remembered for hand-off.
    QCOMPARE(prepared.errorText(), QStringLiteral("Download this installer before continuing."));
}

void InstallerServiceTest::secondDownloadKeepsBothFilesAndPreparesTheNewer() {
    publish(QStringLiteral("a.pkg"), installerBytes());
    auto first = download();
    QTRY_VERIFY_WITH_TIMEOUT(first.finished(), kWait);
    auto second = download();
    QTRY_VERIFY_WITH_TIMEOUT(second.finished(), kWait);
    QVERIFY2(!second.failed(), qPrintable(second.errorText()));
    // Each download gets its own destination, and the first file stays on disk beside the second.
    QVERIFY(first.value() != second.value());
    QCOMPARE(folderEntries().size(), 2);
    QVERIFY(QFile::exists(first.value().fileURL().toLocalFile()));

    auto prepared = prepare();
    QTRY_VERIFY_WITH_TIMEOUT(prepared.finished(), kWait);
    // Hand-off uses the most recent download.
    QCOMPARE(prepared.value(), second.value());
}

void InstallerServiceTest::prepareWithoutRememberedFileSendsNothing_data() {
    QTest::addColumn<QString>("after");
    QTest::newRow("never downloaded") << "nothing";
    QTest::newRow("file deleted") << "delete";
    QTest::newRow("signed out") << "sign-out";
}

void InstallerServiceTest::prepareWithoutRememberedFileSendsNothing() {
    QFETCH(QString, after);
    publish(QStringLiteral("a.pkg"), installerBytes());
    if (after != u"nothing") {
        auto downloaded = download();
        QTRY_VERIFY_WITH_TIMEOUT(downloaded.finished(), kWait);
        const auto file = downloaded.value().fileURL().toLocalFile();
        // Removing the file by hand makes hand-off treat it as never downloaded.
        if (after == u"delete") {
            QVERIFY(QFile::remove(file));
        } else {
            TaskProbe<void> signOut([this] { return m_rig->service.signOut(); });
            AWAIT_PROBE(signOut);
            QVERIFY(QFile::exists(file)); // verified installers outlive the session
        }
    }
    // The log is cleared so the final check covers only what prepare sends.
    m_rig->website.clearLog();
    auto prepared = prepare();
    AWAIT_PROBE(prepared);
    QCOMPARE(prepared.errorText(), QStringLiteral("Download this installer before continuing."));
    // Hand-off fails locally without asking the website for a manifest.
    QVERIFY(m_rig->website.requests().isEmpty());
}

void InstallerServiceTest::republishedInstallerFailsRecheckAndKeepsTheFile() {
    const auto original = publish(QStringLiteral("a.pkg"), installerBytes());
    auto downloaded = download();
    QTRY_VERIFY_WITH_TIMEOUT(downloaded.finished(), kWait);
    const auto file = downloaded.value().fileURL().toLocalFile();

    // Same size, different fill, so the republished manifest carries another digest for the same
    // version.
    publish(QStringLiteral("b.pkg"), installerBytes('j')); // same version, other file
    auto changed = prepare();
    QTRY_VERIFY_WITH_TIMEOUT(changed.finished(), kWait);
    // The re-fetched manifest no longer matches the kept file, so hand-off reports an integrity
    // error.
    QCOMPARE(changed.errorText(), textOf(XeloWebsiteError::Case::integrity));
    QVERIFY(QFile::exists(file));

    // The entry stayed: once the website publishes the old file again, hand-off works.
    m_rig->website.setManifest(kProduct, original);
    auto restored = prepare();
    QTRY_VERIFY_WITH_TIMEOUT(restored.finished(), kWait);
    QVERIFY2(!restored.failed(), qPrintable(restored.errorText()));
    // Restoring the old manifest is enough: the same path is handed off with no new download.
    QCOMPARE(restored.value().fileURL().toLocalFile(), file);
}

void InstallerServiceTest::pauseStopsTheServerAndResumeCompletes() {
    constexpr qint64 size = 32 * 1024 * 1024;
    auto& files = publishLargeThrottled(size);
    auto probe = download();
    // The pause is sent only after more than 2% has arrived, so it lands mid-transfer.
    QTRY_VERIFY_WITH_TIMEOUT(!m_progress->isEmpty() && m_progress->last() > 0.02, kWait);
    TaskProbe<void> pause([this] { return m_rig->service.pauseDownload(true); });

    // Bytes already in flight when the pause takes effect are counted into the settled figure
    // first.
    const auto settled = settledBytesSent();
    const auto progress = m_progress->last();
    QTest::qWait(1500);
    // A slack of 256 KiB allows for buffered data; more than that means sending went on during the
    // 1.5 s wait.
    QVERIFY2(files.bytesSent() - settled <= 256 * 1024, "the server kept sending while paused");
    QCOMPARE(m_progress->last(), progress);
    QVERIFY(!probe.finished());

    TaskProbe<void> resume([this] { return m_rig->service.pauseDownload(false); });
    QTRY_VERIFY_WITH_TIMEOUT(probe.finished(), kWait);
    QVERIFY2(!probe.failed(), qPrintable(probe.errorText()));
    // After resuming, the kept file has the full 32 MiB.
    QCOMPARE(QFileInfo(probe.value().fileURL().toLocalFile()).size(), size);
}

void InstallerServiceTest::pauseBeforeTheTransferIsHonouredAndNeverLeaks() {
    publish(QStringLiteral("a.pkg"), installerBytes());
    // The manifest reply is held for 300 ms, so the pause below arrives before any transfer
    // begins.
    m_rig->website.setDelay(kManifest, 300ms);
    auto held = download();
    // The manifest is still on its way: no transfer exists yet.
    TaskProbe<void> pause([this] { return m_rig->service.pauseDownload(true); });
    // The pause is given 800 ms after the manifest request is seen, and still no file may be
    // requested.
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->website.count(QStringLiteral("GET"), kManifest), 1, kWait);
    QTest::qWait(800);
    QCOMPARE(m_rig->website.files().requestCount(), 0);
    QVERIFY(!held.finished());
    TaskProbe<void> resume([this] { return m_rig->service.pauseDownload(false); });
    QTRY_VERIFY_WITH_TIMEOUT(held.finished(), kWait);
    QVERIFY2(!held.failed(), qPrintable(held.errorText()));

    // A pause sent while nothing downloads belongs to no later download.
    TaskProbe<void> stray([this] { return m_rig->service.pauseDownload(true); });
    m_rig->website.setDelay(kManifest, 0ms);
    // This download must finish on its own, showing the stray pause was dropped.
    auto next = download();
    QTRY_VERIFY_WITH_TIMEOUT(next.finished(), kWait);
    QVERIFY2(!next.failed(), qPrintable(next.errorText()));
}

void InstallerServiceTest::signOutEndsTheRunningDownload_data() {
    QTest::addColumn<bool>("duringChecks");
    QTest::addColumn<int>("filesLeft");
    // This row serves a stalled file, so the download is still transferring when sign-out arrives.
    QTest::newRow("during the transfer") << false << 0;
    // Regression: a file verified after sign-out stayed remembered for the next account.
    QTest::newRow("during the checks") << true << 1;
}

void InstallerServiceTest::signOutEndsTheRunningDownload() {
    QFETCH(bool, duringChecks);
    QFETCH(int, filesLeft);
    publish(QStringLiteral("a.pkg"), installerBytes(),
            duringChecks ? Delivery::exact : Delivery::stalled);
    m_spctl->setHeld(duringChecks);
    auto probe = download();
    // Sign-out waits for the chosen point: the first assessment run, or the first progress value.
    if (duringChecks)
        QTRY_COMPARE_WITH_TIMEOUT(m_spctl->runs().size(), 1, kWait);
    else
        QTRY_VERIFY_WITH_TIMEOUT(!m_progress->isEmpty(), kWait);
    TaskProbe<void> signOut([this] { return m_rig->service.signOut(); });
    AWAIT_PROBE(signOut);
    // The held assessment is released only after sign-out; the download must still end cancelled.
    m_spctl->setHeld(false);
    QTRY_VERIFY_WITH_TIMEOUT(probe.finished(), kWait);
    QVERIFY(probe.cancelled());
    QCOMPARE(folderEntries().size(), filesLeft);

    m_rig->website.clearLog();
    auto prepared = prepare();
    AWAIT_PROBE(prepared);
    QCOMPARE(prepared.errorText(), QStringLiteral("Download this installer before continuing."));
    // Whatever remains on disk, hand-off treats it as never downloaded and sends nothing.
    QVERIFY(m_rig->website.requests().isEmpty());
}

void InstallerServiceTest::olderDownloadEndingLateLeavesTheNewerPausable() {
    constexpr qint64 size = 32 * 1024 * 1024;
    publish(QStringLiteral("a.pkg"), installerBytes(), Delivery::stalled);
    CancelSource olderSource;
    // Only the older download gets a cancel source, so cancelling it cannot touch the newer one.
    auto older = download(olderSource.token());
    QTRY_VERIFY_WITH_TIMEOUT(!m_progress->isEmpty(), kWait);

    // The manifest now points at a large throttled file; the older download has already begun its
    // stalled transfer.
    auto& files = publishLargeThrottled(size);
    auto newer = download();
    // The file counter is shared, so a count of two means the newer download has made its own file
    // request.
    QTRY_COMPARE_WITH_TIMEOUT(files.requestCount(), 2, kWait);
    // The older download ends only now, after the newer one holds its own transfer.
    olderSource.cancel();
    QTRY_VERIFY_WITH_TIMEOUT(older.finished(), kWait);
    QVERIFY(older.cancelled());

    TaskProbe<void> pause([this] { return m_rig->service.pauseDownload(true); });
    const auto settled = settledBytesSent();
    QTest::qWait(1000);
    QVERIFY2(files.bytesSent() - settled <= 256 * 1024, "the pause did not reach the newer one");
    // The newer transfer must be unfinished when paused, otherwise the pause check proves nothing.
    QVERIFY(settled < size);
    QVERIFY(!newer.finished());
    TaskProbe<void> resume([this] { return m_rig->service.pauseDownload(false); });
    QTRY_VERIFY_WITH_TIMEOUT(newer.finished(), kWait);
    QVERIFY2(!newer.failed(), qPrintable(newer.errorText()));
}

// A sign-out that waited for a refresh cancelled the download that the account signed in
// meanwhile had begun. The sign-out here renews the departing session to end it on the website.
void InstallerServiceTest::lateSignOutLeavesTheNewerAccountsDownload() {
    const auto kLogout = FakeWebsite::kRest + QStringLiteral("logout");
    // The guard releases the held logout if the test returns early, so the pending sign-out can
    // end.
    auto releaseLogout = qScopeGuard([this, kLogout] { m_rig->website.release(kLogout); });
    // A new session is saved and restored so the sign-out below acts on a session the service has
    // loaded.
    m_rig->saveSession(m_rig->website.issueSession(m_rig->now));
    TaskProbe<bool> restored([this] { return m_rig->service.restoreSession({}); });
    AWAIT_PROBE(restored);
    // The access token runs out; the logout that follows the renewal is held.
    m_rig->now += 2 * 3600;
    m_rig->website.holdNext(kLogout);
    TaskProbe<void> signingOut([this] { return m_rig->service.signOut(); });
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->website.count(QStringLiteral("POST"), kLogout), 1, kWait);
    // Exactly one renewal was posted, and sign-out is now blocked on the held logout.
    QCOMPARE(m_rig->restCount(QStringLiteral("POST"), QStringLiteral("token")), 1);
    QVERIFY(!signingOut.finished());

    // Another account signs in while the first sign-out is still pending.
    signInAnotherAccount();
    publishLargeThrottled(4 * 1024 * 1024);
    auto newer = download();
    QTRY_VERIFY_WITH_TIMEOUT(!m_progress->isEmpty(), kWait);
    // The newer download is paused, so it can't finish before the late sign-out completes.
    TaskProbe<void> pause([this] { return m_rig->service.pauseDownload(true); });

    // The guard is dismissed because the logout is released by hand here.
    releaseLogout.dismiss();
    m_rig->website.release(kLogout);
    AWAIT_PROBE(signingOut);
    QVERIFY2(!signingOut.failed(), qPrintable(signingOut.errorText()));
    // The late sign-out must leave the newer account's paused download running.
    QVERIFY(!newer.finished());
    TaskProbe<void> resume([this] { return m_rig->service.pauseDownload(false); });
    QTRY_VERIFY_WITH_TIMEOUT(newer.finished(), kWait);
    QVERIFY2(!newer.failed(), qPrintable(newer.errorText()));
    auto prepared = prepare();
    QTRY_VERIFY_WITH_TIMEOUT(prepared.finished(), kWait);
    QVERIFY2(!prepared.failed(), qPrintable(prepared.errorText()));
    // Hand-off returns the newer account's file once it finishes.
    QCOMPARE(prepared.value(), newer.value());
}

void InstallerServiceTest::lateSignOutTakesOnlyTheDepartingAccountsFiles_data() {
    QTest::addColumn<bool>("newerDownloads");
    // Regression: the departing account's file stayed ready for the account signed in.
    QTest::newRow("the departing account's file") << false;
    QTest::newRow("the newer account's file") << true;
}

void InstallerServiceTest::lateSignOutTakesOnlyTheDepartingAccountsFiles() {
    QFETCH(bool, newerDownloads);
    const auto kLogout = FakeWebsite::kRest + QStringLiteral("logout");
    auto releaseLogout = qScopeGuard([this, kLogout] { m_rig->website.release(kLogout); });
    // The departing account downloads and verifies a file first.
    publish(QStringLiteral("a.pkg"), installerBytes());
    auto departing = download();
    QTRY_VERIFY_WITH_TIMEOUT(departing.finished(), kWait);
    QVERIFY2(!departing.failed(), qPrintable(departing.errorText()));

    // Its logout is held, so its sign-out stays pending while another account signs in.
    m_rig->website.holdNext(kLogout);
    TaskProbe<void> signingOut([this] { return m_rig->service.signOut(); });
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->website.count(QStringLiteral("POST"), kLogout), 1, kWait);
    signInAnotherAccount();
    std::optional<XeloInstallerDestination> newer;
    // Only in the second row does the newer account download a file of its own before the late
    // sign-out completes.
    if (newerDownloads) {
        auto downloaded = download();
        QTRY_VERIFY_WITH_TIMEOUT(downloaded.finished(), kWait);
        QVERIFY2(!downloaded.failed(), qPrintable(downloaded.errorText()));
        newer = downloaded.value();
    }
    releaseLogout.dismiss();
    m_rig->website.release(kLogout);
    AWAIT_PROBE(signingOut);
    QVERIFY2(!signingOut.failed(), qPrintable(signingOut.errorText()));

    auto prepared = prepare();
    QTRY_VERIFY_WITH_TIMEOUT(prepared.finished(), kWait);
    // With a newer download, that file is handed off; without one, the departing account's file
    // must not be offered.
    if (newerDownloads) {
        QVERIFY2(!prepared.failed(), qPrintable(prepared.errorText()));
        QCOMPARE(prepared.value(), *newer);
    } else {
        QCOMPARE(prepared.errorText(),
                 QStringLiteral("Download this installer before continuing."));
    }
}

QTEST_GUILESS_MAIN(InstallerServiceTest)
#include "tst_installer_service.moc"
