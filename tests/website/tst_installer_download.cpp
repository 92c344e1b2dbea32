/*
 * Exercises WebsiteDownload against a loopback HTTPS server that serves FakeInstallerFiles routes.
 * Each test gets a fresh server and file set from init. cleanup releases stalled responses, tears
 * the server down and empties the installers folder, so every test starts with an empty folder.
 * transfer() aims a new download at a fresh path in that folder, and start() runs download->start
 * inside a TaskProbe that the test polls with QTRY. EVP_DigestUpdate is interposed for the whole
 * process so that waitingForTheHashIsNotIdleTime can hold hashing through hashingHold. Two tests
 * run the limits they need in the download_probe child process.
 */
#include "FakeInstallerFiles.h"
#include "HttpsTestServer.h"
#include "TaskProbe.h"
#include "TestCertificates.h"
#include "core/DescribedError.h"
#include "website/InstallerDigest.h"
#include "website/InstallersFolder.h"
#include "website/StreamingDigest.h"
#include "website/WebsiteDownload.h"
#include "website/XeloWebsiteError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <condition_variable>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <openssl/evp.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace std::chrono_literals;
using Delivery = FakeInstallerFiles::Delivery;

namespace {
// Upper bound, in milliseconds, for every QTRY wait on a transfer. It leaves a loaded machine room
// for the multi-megabyte bodies below.
constexpr int kWait = 30'000;

// An unreadable file yields an empty array, so a comparison with an expected body fails instead of
// throwing.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Rethrows the probe's stored error and reports whether it is an Error or a type derived from it.
// Any other exception gives false.
template <typename Error>
bool failedWith(const TaskProbe<WebsiteDownload::Response>& probe) {
    try {
        std::rethrow_exception(probe.error());
    } catch (const Error&) {
        return true;
    } catch (...) {
        return false;
    }
}

// This process's descriptor open on `path`, or -1.
int descriptorOf(const QString& path) {
    // The canonical form is needed because readlink on a descriptor reports the resolved path, for
    // example when the temporary folder sits behind a symbolic link.
    const auto wanted = QFileInfo(path).canonicalFilePath().toLocal8Bit();
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    // NoDotAndDotDot leaves only descriptor numbers, so entry.toInt() is the descriptor itself.
    for (const auto& entry :
         descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        // readlink adds no terminating zero, so only `length` bytes are compared. A target longer
        // than the buffer is cut short and then cannot match.
        const auto length =
            readlink(descriptors.filePath(entry).toLocal8Bit().constData(), target, sizeof target);
        if (length > 0 && QByteArray(target, int(length)) == wanted)
            return entry.toInt();
    }
    return -1;
}

// While held, whole digest blocks wait before they are hashed (for at most 10 s each, so that a
// failing test cannot hang): a hash thread far behind, as on a heavily loaded machine.
struct HashingHold {
    // Guards `held`. EVP_DigestUpdate waits on `released` under this same mutex.
    std::mutex mutex;
    std::condition_variable released;
    bool held = false;

    void set(bool value) {
        {
            // `held` changes under the lock, but the notification is sent after it is released.
            // Waiters recheck their predicate, so a wake-up cannot be missed.
            const std::lock_guard lock(mutex);
            held = value;
        }
        released.notify_all();
    }
} hashingHold;

// True only for an XeloWebsiteError of the integrity case. Transport, file-system and other errors
// give false.
bool isIntegrity(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const XeloWebsiteError& websiteError) {
        return websiteError.kind() == XeloWebsiteError::Case::integrity;
    } catch (...) {
        return false;
    }
}
} // namespace

// Every SHA-256 update of this process passes here first; only whole digest blocks are held.
extern "C" int EVP_DigestUpdate(EVP_MD_CTX* context, const void* data, size_t count) {
    using Update = int (*)(EVP_MD_CTX*, const void*, size_t);
    // RTLD_NEXT finds the next definition after this one, the library's own. It is looked up once,
    // on the first call, and every update is forwarded to it.
    static const auto update = reinterpret_cast<Update>(dlsym(RTLD_NEXT, "EVP_DigestUpdate"));
    if (count >= size_t(StreamingDigest::kBlockSize)) {
        std::unique_lock lock(hashingHold.mutex);
        // The predicate makes the wait end as soon as `held` is false, or after 10 s. In both
        // cases the real update then runs, so the hash is never skipped.
        hashingHold.released.wait_for(lock, 10s, [] { return !hashingHold.held; });
    }
    return update(context, data, count);
}

// The installer transfer against a real loopback HTTPS server.
class InstallerDownloadTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void sizeGuardStopsTheTransfer_data();
    void sizeGuardStopsTheTransfer();
    void failureLeavesNothingOnDisk_data();
    void failureLeavesNothingOnDisk();
    void sameOriginRedirectIsFollowed();
    void cancelBeforeStartSendsNoRequest_data();
    void cancelBeforeStartSendsNoRequest();
    void cancelDuringTransferIsCancellation();
    void idleTimeoutIsNotCancellation();
    void pauseStopsTheServerAndResumeCompletes();
    void pauseBeforeStartHoldsTheRequest();
    void callerResumedExactlyOnce_data();
    void callerResumedExactlyOnce();
    void twoDownloadsLeaveTwoFiles();
    void existingFileIsNeverReplaced();
    void writeErrorFailsTheTransfer();
    void fileSizeLimitEndsTheTransferWithItsError();
    void startUpCleanUpLeavesARunningTransferAlone();
    void bytesMissingFromTheFileFailTheTransfer();
    void waitingForTheHashIsNotIdleTime();

private:
    std::shared_ptr<WebsiteDownload> transfer(qint64 expectedBytes,
                                              WebsiteDownload::Progress progress = {},
                                              WebsiteDownloadTimeouts timeouts = {});
    TaskProbe<WebsiteDownload::Response> start(const std::shared_ptr<WebsiteDownload>& download,
                                               const QString& path, CancelToken token = {});
    // Keeps the download alive together with its probe, so the test can pause, resume and inspect
    // it.
    struct Started {
        std::shared_ptr<WebsiteDownload> download;
        TaskProbe<WebsiteDownload::Response> probe;
    };
    Started startPausingAtAQuarter(qint64 size);
    [[nodiscard]] QStringList folderEntries() const;

    // A private HOME for this test program, so the installers folder is created under a temporary
    // directory.
    QTemporaryDir m_home;
    QString m_folder;
    std::unique_ptr<HttpsTestServer> m_server;
    std::unique_ptr<FakeInstallerFiles> m_files;
    std::unique_ptr<XeloWebsiteConfiguration> m_configuration;
};

// HOME and XDG_DATA_HOME must be set before InstallersFolder::ensure runs, or the folder would be
// resolved under the real home.
void InstallerDownloadTest::initTestCase() {
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toUtf8());
    trustTestCertificateAuthority();
    m_folder = InstallersFolder::ensure();
}

void InstallerDownloadTest::init() {
    // FakeInstallerFiles registers its routes on the server before the server starts.
    m_server = std::make_unique<HttpsTestServer>();
    m_files = std::make_unique<FakeInstallerFiles>(*m_server);
    m_server->start();
    // Each test's server may listen on a new port, so the configuration is rebuilt from its base
    // URL every time.
    m_configuration = std::make_unique<XeloWebsiteConfiguration>(m_server->baseURL());
}

void InstallerDownloadTest::cleanup() {
    // Stalled handlers are released first so the server can shut down. The folder is then emptied
    // of placed files and partial files alike.
    m_files->releaseStalls();
    m_server.reset();
    m_files.reset();
    for (const auto& entry : folderEntries())
        QFile::remove(m_folder + u'/' + entry);
}

std::shared_ptr<WebsiteDownload> InstallerDownloadTest::transfer(qint64 expectedBytes,
                                                                 WebsiteDownload::Progress progress,
                                                                 WebsiteDownloadTimeouts timeouts) {
    // Every call asks for a new file path with the pkg extension, so two transfers never share a
    // destination.
    return WebsiteDownload::create(*m_configuration, expectedBytes,
                                   InstallersFolder::newFilePath(m_folder, QStringLiteral("pkg")),
                                   std::move(progress), nullptr, timeouts);
}

TaskProbe<WebsiteDownload::Response>
InstallerDownloadTest::start(const std::shared_ptr<WebsiteDownload>& download, const QString& path,
                             CancelToken token) {
    const auto url = m_server->url(path);
    // The lambda holds its own shared_ptr copy, so the transfer outlives the test body's
    // references until the task ends.
    return TaskProbe<WebsiteDownload::Response>(
        [download, url, token] { return download->start(QNetworkRequest(url), token); });
}

// Starts a transfer of `size` generated bytes that pauses itself once, a quarter of the way in.
InstallerDownloadTest::Started InstallerDownloadTest::startPausingAtAQuarter(qint64 size) {
    m_files->addGenerated(QStringLiteral("file"), size);
    // The progress callback needs the download, but a shared_ptr inside the download's own
    // callback would keep it alive forever. A weak_ptr slot is filled once the download exists.
    auto self = std::make_shared<std::weak_ptr<WebsiteDownload>>();
    auto download = transfer(size, [self, pausedOnce = false](double value) mutable {
        // std::exchange makes only the first report at or past 0.25 pause the transfer, so
        // resuming never pauses it again. For 8 MiB, that pause comes after about 2 MiB.
        if (value >= 0.25 && !std::exchange(pausedOnce, true))
            self->lock()->setPaused(true);
    });
    *self = download;
    return {download, start(download, FakeInstallerFiles::path(QStringLiteral("file")))};
}

QStringList InstallerDownloadTest::folderEntries() const {
    return QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

void InstallerDownloadTest::sizeGuardStopsTheTransfer_data() {
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<qint64>("expectedBytes");
    QTest::addColumn<Delivery>("delivery");
    QTest::addColumn<bool>("succeeds");
    // 3,000,001 bytes is an odd size. The last row sends 64 MiB when only 1,000,000 are expected,
    // so the guard must stop the server long before the end.
    QTest::newRow("exactly the expected bytes")
        << 3'000'001LL << 3'000'001LL << Delivery::exact << true;
    QTest::newRow("one byte short arrives whole")
        << 3'000'001LL << 3'000'001LL << Delivery::oneByteShort << true;
    QTest::newRow("one byte more than expected")
        << 3'000'001LL << 3'000'001LL << Delivery::oneByteLong << false;
    QTest::newRow("whole hash blocks, each used twice")
        << 8LL * 1024 * 1024 << 8LL * 1024 * 1024 << Delivery::exact << true;
    QTest::newRow("far more than expected")
        << 64LL * 1024 * 1024 << 1'000'000LL << Delivery::exact << false;
}

void InstallerDownloadTest::sizeGuardStopsTheTransfer() {
    QFETCH(qint64, fileSize);
    QFETCH(qint64, expectedBytes);
    QFETCH(Delivery, delivery);
    QFETCH(bool, succeeds);
    m_files->addGenerated(QStringLiteral("file"), fileSize);
    QList<double> reports;
    auto download = transfer(expectedBytes, [&](double value) { reports.append(value); });
    const auto probe = start(download, FakeInstallerFiles::path(QStringLiteral("file"), delivery));
    QTRY_VERIFY_WITH_TIMEOUT(probe.finished(), kWait);

    // `succeeds` comes from the data row, so each row states up front whether the size guard
    // should let it through.
    QCOMPARE(probe.failed(), !succeeds);
    // Progress reports must never go backwards and must never exceed 1.0, even for a body longer
    // than expected.
    QVERIFY(std::is_sorted(reports.begin(), reports.end()));
    QVERIFY(!reports.isEmpty() && reports.last() <= 1.0);
    if (succeeds) {
        // oneByteShort sends 3,000,000 of the 3,000,001 bytes. That shorter file is placed, and
        // the last report stays below 1.0 because sent differs from expected.
        const auto sent = delivery == Delivery::oneByteShort ? fileSize - 1 : fileSize;
        QCOMPARE(probe.value().statusCode, 200);
        QCOMPARE(fileBytes(download->destination()), FakeInstallerFiles::generated(0, sent));
        QCOMPARE(reports.last() == 1.0, sent == expectedBytes);
        QCOMPARE(folderEntries().size(), 1);
        // The digest computed during the transfer must equal a fresh hash of the placed file.
        QCOMPARE(download->sha256(), InstallerDigest::ofFile(download->destination()));
    } else {
        QVERIFY(isIntegrity(probe.error()));
        QVERIFY(download->bytesReceived() <= expectedBytes);
        // Only checked when the file is more than twice the expected size. For 64 MiB against
        // 1,000,000 expected, the server must have sent less than 32 MiB.
        if (fileSize > 2 * expectedBytes)
            QVERIFY2(m_files->bytesSent() < fileSize / 2,
                     "the server sent the whole body: the transfer was not stopped");
        QVERIFY(folderEntries().isEmpty());
    }
}

void InstallerDownloadTest::failureLeavesNothingOnDisk_data() {
    QTest::addColumn<QString>("path");
    // Column `status`: a non-zero value means the transfer returns that answer instead of
    // throwing, while 0 means a TransportError is thrown. An empty `error` skips the text check.
    QTest::addColumn<int>("status"); // the answer handed back, or 0 for a thrown error
    QTest::addColumn<QString>("error");
    const auto file = QStringLiteral("file");
    QTest::newRow("dropped mid-body")
        << FakeInstallerFiles::path(file, Delivery::droppedMidBody) << 0 << QString();
    QTest::newRow("stalled past the idle time-out")
        << FakeInstallerFiles::path(file, Delivery::stalled) << 0
        << QStringLiteral("The request timed out.");
    QTest::newRow("404 with a short body")
        << QStringLiteral("installers/missing") << 404 << QString();
    QTest::newRow("404 with a large body")
        << QStringLiteral("installers/missing-large") << 404 << QString();
    QTest::newRow("401") << QStringLiteral("installers/unauthorized") << 401 << QString();
    QTest::newRow("redirect to another host")
        << FakeInstallerFiles::redirectPath(file, QStringLiteral("other")) << 302 << QString();
    QTest::newRow("redirect to plain HTTP")
        << FakeInstallerFiles::redirectPath(file, QStringLiteral("http")) << 302 << QString();
}

void InstallerDownloadTest::failureLeavesNothingOnDisk() {
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QString, error);
    m_files->addGenerated(QStringLiteral("file"), 4 * 1024 * 1024);
    // A 300 ms idle time-out makes the stalled row fail within a fraction of a second.
    auto download = transfer(4 * 1024 * 1024, {}, {300ms, 6h});
    const auto probe = start(download, path);
    QTRY_VERIFY_WITH_TIMEOUT(probe.finished(), kWait);

    if (status == 0) {
        QVERIFY(probe.failed());
        QVERIFY(failedWith<TransportError>(probe));
        if (!error.isEmpty())
            QCOMPARE(probe.errorText(), error);
    } else {
        QVERIFY(!probe.failed());
        QCOMPARE(probe.value().statusCode, status);
    }
    // In every row, whether thrown or answered, no file is placed and no partial file remains.
    QVERIFY(!download->hasPlacedFile());
    QCOMPARE(folderEntries(), QStringList());
    // Stopping below 8 MiB shows that the large error body was abandoned, not read to its end.
    if (path.endsWith(u"missing-large"))
        QVERIFY2(m_files->bytesSent() < 8 * 1024 * 1024, "an error page was read to its end");
}

void InstallerDownloadTest::sameOriginRedirectIsFollowed() {
    const auto body = FakeInstallerFiles::generated(0, 100'000);
    m_files->add(QStringLiteral("file"), body);
    auto download = transfer(body.size());
    const auto probe = start(
        download, FakeInstallerFiles::redirectPath(QStringLiteral("file"), QStringLiteral("same")));
    QTRY_VERIFY_WITH_TIMEOUT(probe.finished(), kWait);
    QVERIFY2(!probe.failed(), qPrintable(probe.errorText()));
    QCOMPARE(probe.value().statusCode, 200);
    // Two requests reach the server: the redirect and then the file at the same origin.
    QCOMPARE(m_files->requestCount(), 2);
    QCOMPARE(fileBytes(download->destination()), body);
}

void InstallerDownloadTest::cancelBeforeStartSendsNoRequest_data() {
    QTest::addColumn<bool>("throughToken");
    QTest::newRow("cancelled token") << true;
    QTest::newRow("cancel() before start") << false;
}

void InstallerDownloadTest::cancelBeforeStartSendsNoRequest() {
    QFETCH(bool, throughToken);
    m_files->add(QStringLiteral("file"), QByteArray(1000, 'a'));
    auto download = transfer(1000);
    CancelSource source;
    if (throughToken)
        source.cancel();
    else
        download->cancel();
    const auto probe =
        start(download, FakeInstallerFiles::path(QStringLiteral("file")), source.token());
    QTRY_VERIFY(probe.finished());
    QVERIFY(probe.cancelled());
    // Gives a late request time to reach the server before the count is checked.
    QTest::qWait(100);
    QCOMPARE(m_files->requestCount(), 0);
}

void InstallerDownloadTest::cancelDuringTransferIsCancellation() {
    m_files->addGenerated(QStringLiteral("file"), 16 * 1024 * 1024);
    // At 64 KiB per 5 ms, 16 MiB takes at least 256 × 5 ms = 1.28 s, which leaves time to cancel
    // after the first bytes arrive.
    m_files->setThrottle(64 * 1024, 5ms);
    auto download = transfer(16 * 1024 * 1024);
    CancelSource source;
    const auto probe =
        start(download, FakeInstallerFiles::path(QStringLiteral("file"), Delivery::throttled),
              source.token());
    QTRY_VERIFY_WITH_TIMEOUT(download->bytesReceived() > 0, kWait);
    source.cancel();
    QTRY_VERIFY(probe.finished());
    QVERIFY(probe.cancelled());
    QCOMPARE(folderEntries(), QStringList());
}

void InstallerDownloadTest::idleTimeoutIsNotCancellation() {
    m_files->addGenerated(QStringLiteral("file"), 1024 * 1024);
    // The 200 ms idle time-out, not the server closing, must end the stalled body. The
    // elapsed-time bound below checks that it ended well within 10 s.
    auto download = transfer(1024 * 1024, {}, {200ms, 6h});
    QElapsedTimer elapsed;
    elapsed.start();
    const auto probe =
        start(download, FakeInstallerFiles::path(QStringLiteral("file"), Delivery::stalled));
    QTRY_VERIFY_WITH_TIMEOUT(probe.finished(), kWait);
    QVERIFY(!probe.cancelled());
    QCOMPARE(probe.errorText(), QStringLiteral("The request timed out."));
    QVERIFY(download->bytesReceived() > 0);
    QVERIFY(elapsed.elapsed() < 10'000);
}

void InstallerDownloadTest::pauseStopsTheServerAndResumeCompletes() {
    // At 128 KiB per 5 ms, 48 MiB needs at least 384 × 5 ms = 1.92 s, so the pause after 1 MiB
    // comes well before the end.
    constexpr qint64 size = 48 * 1024 * 1024;
    m_files->addGenerated(QStringLiteral("file"), size);
    m_files->setThrottle(128 * 1024, 5ms);
    // The idle time-out is shorter than the pause (at least 3.25 s below) but leaves a loaded
    // machine room between reads: a paused transfer must not time out.
    auto download = transfer(size, {}, {2s, 6h});
    const auto probe =
        start(download, FakeInstallerFiles::path(QStringLiteral("file"), Delivery::throttled));
    QTRY_VERIFY_WITH_TIMEOUT(download->bytesReceived() >= 1024 * 1024, kWait);
    download->setPaused(true);

    // Socket buffers take what was under way; after that the server must stay put.
    qint64 settled = -1;
    // Polls every 250 ms, for up to 40 rounds (10 s), until two readings of bytesSent agree.
    for (int attempt = 0; attempt < 40 && settled != m_files->bytesSent(); ++attempt) {
        settled = m_files->bytesSent();
        QTest::qWait(250);
    }
    const auto received = download->bytesReceived();
    QTest::qWait(3000);
    // After settling, the server may send at most 256 KiB more during the 3 s pause, and nothing
    // more may be received.
    const qint64 margin = 256 * 1024;
    QVERIFY2(m_files->bytesSent() - settled <= margin, "the server kept sending while paused");
    QCOMPARE(download->bytesReceived(), received);
    QVERIFY(m_files->bytesSent() < size);
    QVERIFY(!probe.finished());

    download->setPaused(false);
    QTRY_VERIFY_WITH_TIMEOUT(probe.finished(), kWait);
    QVERIFY2(!probe.failed(), qPrintable(probe.errorText()));
    QCOMPARE(QFileInfo(download->destination()).size(), size);
    QCOMPARE(fileBytes(download->destination()), FakeInstallerFiles::generated(0, size));
    QCOMPARE(download->sha256(), InstallerDigest::ofFile(download->destination()));
}

void InstallerDownloadTest::pauseBeforeStartHoldsTheRequest() {
    const auto body = QByteArray(5000, 'p');
    m_files->add(QStringLiteral("file"), body);
    // Paused before start. The 400 ms wait is twice the 200 ms idle time-out, and the request must
    // neither be sent nor time out.
    auto download = transfer(body.size(), {}, {200ms, 6h});
    download->setPaused(true);
    const auto probe = start(download, FakeInstallerFiles::path(QStringLiteral("file")));
    QTest::qWait(400);
    QCOMPARE(m_files->requestCount(), 0);
    QVERIFY(!probe.finished());
    download->setPaused(false);
    QTRY_VERIFY_WITH_TIMEOUT(probe.finished(), kWait);
    QVERIFY2(!probe.failed(), qPrintable(probe.errorText()));
    QCOMPARE(fileBytes(download->destination()), body);
}

void InstallerDownloadTest::callerResumedExactlyOnce_data() {
    QTest::addColumn<QString>("interleaving");
    QTest::newRow("cancel, pause and cancel from inside a progress report") << "progress";
    QTest::newRow("token and transfer cancelled while the size guard trips") << "oversize";
    QTest::newRow("cancel after the answer") << "afterAnswer";
}

void InstallerDownloadTest::callerResumedExactlyOnce() {
    QFETCH(QString, interleaving);
    m_files->addGenerated(QStringLiteral("file"), 2 * 1024 * 1024);
    CancelSource source;
    std::shared_ptr<WebsiteDownload> download;
    // In the oversize row, 1 MiB is expected for a 2 MiB file, so the guard trips while the
    // progress callback reports 1.0 and cancels at that moment.
    const qint64 expected = interleaving == u"oversize" ? 1024 * 1024 : 2 * 1024 * 1024;
    download = transfer(expected, [&](double value) {
        if (interleaving == u"progress" && value > 0.1) {
            download->cancel();
            download->setPaused(true);
            download->cancel();
        }
        if (interleaving == u"oversize" && value >= 1.0) {
            source.cancel();
            download->cancel();
        }
    });
    // Counts how often the caller continues after start. Exceptions are swallowed, so success,
    // failure and cancellation all count once.
    int resumed = 0;
    const auto url = m_server->url(FakeInstallerFiles::path(QStringLiteral("file")));
    TaskProbe<void> caller([&]() -> QCoro::Task<void> {
        try {
            co_await download->start(QNetworkRequest(url), source.token());
        } catch (...) {
        }
        ++resumed;
    });
    QTRY_VERIFY_WITH_TIMEOUT(caller.finished(), kWait);
    // Cancelling again after the task finished must not resume the caller a second time. The 200
    // ms wait lets any stray resumption run before the count is read.
    download->cancel();
    source.cancel();
    QTest::qWait(200);
    QCOMPARE(resumed, 1);
    // Only the row that cancels after the answer has a placed file. The other two end before
    // placement.
    QCOMPARE(download->hasPlacedFile(), interleaving == u"afterAnswer");
}

void InstallerDownloadTest::twoDownloadsLeaveTwoFiles() {
    const auto body = FakeInstallerFiles::generated(0, 70'000);
    m_files->add(QStringLiteral("file"), body);
    auto first = transfer(body.size());
    auto second = transfer(body.size());
    const auto one = start(first, FakeInstallerFiles::path(QStringLiteral("file")));
    const auto two = start(second, FakeInstallerFiles::path(QStringLiteral("file")));
    QTRY_VERIFY_WITH_TIMEOUT(one.finished() && two.finished(), kWait);
    QVERIFY(!one.failed() && !two.failed());
    QVERIFY(first->destination() != second->destination());
    QCOMPARE(folderEntries().size(), 2);
    QCOMPARE(fileBytes(first->destination()), body);
    QCOMPARE(fileBytes(second->destination()), body);
}

void InstallerDownloadTest::existingFileIsNeverReplaced() {
    m_files->add(QStringLiteral("file"), QByteArray(3000, 'n'));
    auto download = transfer(3000);
    // Creates the destination before the transfer starts, so placing the download would have to
    // replace it.
    QFile existing(download->destination());
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("kept");
    existing.close();
    const auto probe = start(download, FakeInstallerFiles::path(QStringLiteral("file")));
    QTRY_VERIFY_WITH_TIMEOUT(probe.finished(), kWait);
    QVERIFY(failedWith<FileSystemError>(probe));
    // discardFile must leave a file that this transfer did not place.
    download->discardFile();
    QCOMPARE(fileBytes(download->destination()), QByteArray("kept"));
    QCOMPARE(folderEntries().size(), 1);
}

void InstallerDownloadTest::writeErrorFailsTheTransfer() {
    constexpr qint64 size = 8 * 1024 * 1024;
    m_files->addGenerated(QStringLiteral("file"), size);
    auto download = transfer(size);
    // Files of this process may not grow past 2 MiB meanwhile: the write fails halfway.
    rlimit previous{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &previous) == 0);
    rlimit limited = previous;
    limited.rlim_cur = 2 * 1024 * 1024;
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process. The limit covers the whole process and is restored right after the probe finishes,
    // before the checks.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QVERIFY(setrlimit(RLIMIT_FSIZE, &limited) == 0);
    const auto probe = start(download, FakeInstallerFiles::path(QStringLiteral("file")));
    QTRY_VERIFY_WITH_TIMEOUT(probe.finished(), kWait);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(failedWith<FileSystemError>(probe));
    QVERIFY(!probe.errorText().isEmpty());
    QVERIFY(!download->hasPlacedFile());
    QCOMPARE(folderEntries(), QStringList());
}

// Past the file-size limit the kernel raises SIGXFSZ, whose default action ended the whole
// program without a word and left the partial file. The limit is set in a child process only.
void InstallerDownloadTest::fileSizeLimitEndsTheTransferWithItsError() {
    constexpr qint64 size = 8 * 1024 * 1024;
    m_files->addGenerated(QStringLiteral("file"), size);
    QProcess probe;
    // Runs in the child between fork and exec: a 2 MiB soft limit with no hard limit, and the
    // default SIGXFSZ action, so the program itself must deal with the signal.
    probe.setChildProcessModifier([] {
        const rlimit limited{2 * 1024 * 1024, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limited);
        std::signal(SIGXFSZ, SIG_DFL);
    });
    // The arguments follow download_probe's usage: CA certificate, base URL, file URL, expected
    // bytes, destination.
    probe.start(QStringLiteral(DOWNLOAD_PROBE),
                {TestCertificates::shared().caCertificatePath, m_server->baseURL(),
                 m_server->url(FakeInstallerFiles::path(QStringLiteral("file"))).toString(),
                 QString::number(size),
                 InstallersFolder::newFilePath(m_folder, QStringLiteral("pkg"))});
    QVERIFY(probe.waitForFinished(kWait));

    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    // Exit code 1 with "File too large" on standard error means the error went through
    // ProbeMain::exitAfter and did not end in death by a signal.
    QCOMPARE(probe.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(probe.readAllStandardError()), QStringLiteral("File too large"));
    QCOMPARE(folderEntries(), QStringList());
}

// Another instance of the program may start while this one downloads: its start-up clean-up
// must leave the running transfer's partial file alone.
void InstallerDownloadTest::startUpCleanUpLeavesARunningTransferAlone() {
    constexpr qint64 size = 8 * 1024 * 1024;
    const auto [download, probe] = startPausingAtAQuarter(size);
    QTRY_VERIFY_WITH_TIMEOUT(download->isPaused(), kWait);
    // Runs while the transfer is paused with its partial file on disk, after about 2 MiB of 8.
    InstallersFolder::removeLeftoverPartialFiles();

    download->setPaused(false);
    QTRY_VERIFY_WITH_TIMEOUT(probe.finished(), kWait);
    QVERIFY2(!probe.failed(), qPrintable(probe.errorText()));
    QCOMPARE(fileBytes(download->destination()), FakeInstallerFiles::generated(0, size));
}

// Bytes the digest saw but the file never got: the damaged file was placed and passed the
// download's own check. Here the partial file's descriptor is swapped for /dev/null midway.
void InstallerDownloadTest::bytesMissingFromTheFileFailTheTransfer() {
    constexpr qint64 size = 8 * 1024 * 1024;
    const auto [download, probe] = startPausingAtAQuarter(size);
    QTRY_VERIFY_WITH_TIMEOUT(download->isPaused(), kWait);
    // The partial file sits beside the destination, named with a leading dot and a .part suffix.
    const auto partial = m_folder + QStringLiteral("/.") +
                         QFileInfo(download->destination()).fileName() + QStringLiteral(".part");
    const int descriptor = descriptorOf(partial);
    QVERIFY(descriptor >= 0);
    const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    QVERIFY(sink >= 0);
    // dup2 reuses the descriptor number, so the transfer's later writes go to /dev/null while the
    // digest still sees every byte. The file ends about 6 MiB short.
    QCOMPARE(dup2(sink, descriptor), descriptor);
    close(sink);

    download->setPaused(false);
    QTRY_VERIFY_WITH_TIMEOUT(probe.finished(), kWait);
    QVERIFY2(probe.failed(), "the damaged file was placed");
    QVERIFY(failedWith<FileSystemError>(probe));
    QVERIFY(!download->hasPlacedFile());
    QCOMPARE(folderEntries(), QStringList());
}

// Reading that waits for the hash thread is not the server falling silent: the idle time-out
// ended healthy transfers on a loaded machine.
void InstallerDownloadTest::waitingForTheHashIsNotIdleTime() {
    constexpr qint64 size = 16 * 1024 * 1024;
    m_files->addGenerated(QStringLiteral("file"), size);
    // A 300 ms idle time-out, so the 1.5 s hold below lasts five time-outs.
    auto download = transfer(size, {}, {300ms, 6h});
    hashingHold.set(true);
    // Releases the hold if a failed check returns early, so the hash thread and later tests are
    // not left blocked.
    const auto letGo = qScopeGuard([] { hashingHold.set(false); });
    const auto probe = start(download, FakeInstallerFiles::path(QStringLiteral("file")));
    // Every block of the digest is full: reading now waits for the held hash.
    QTRY_COMPARE_WITH_TIMEOUT(download->bytesReceived(),
                              StreamingDigest::kBlockSize * StreamingDigest::kBlockCount, kWait);
    QTest::qWait(1500);
    QVERIFY2(!probe.finished(), qPrintable(probe.errorText()));

    hashingHold.set(false);
    QTRY_VERIFY_WITH_TIMEOUT(probe.finished(), kWait);
    QVERIFY2(!probe.failed(), qPrintable(probe.errorText()));
    QCOMPARE(download->sha256(), InstallerDigest::ofFile(download->destination()));
}

// No GUI is needed, so the test runs on a plain core application.
QTEST_GUILESS_MAIN(InstallerDownloadTest)
#include "tst_installer_download.moc"
