/*
 * Reads installed package versions by running an external tool once per receipt id and pulling
 * "pkg-version" out of the property list it prints. installedVersion() checks the id, runs the
 * tool through ranToEnd() under a kill deadline and parses its output. installedVersions() puts
 * every id into a shared Batch and starts a fixed number of lanes. Each lane takes the next
 * unclaimed index, so results land in input order whichever lane finishes first.
 */
#include "website/PackageReceipts.h"

#include "core/Completion.h"
#include "core/PropertyList.h"

#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <memory>
#include <vector>

namespace {

// A unique_ptr deleter that hands the object to the event loop instead of deleting it on the spot.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// Runs the tool to its end; false when it cannot start. A tool that hangs is killed.
QCoro::Task<bool> ranToEnd(QProcess& process, const QString& tool, const QStringList& arguments,
                           std::chrono::milliseconds longestRun) {
    Completion<bool> ended;
    QObject::connect(&process, &QProcess::finished, [ended]() mutable { ended.resolve(true); });
    QObject::connect(&process, &QProcess::errorOccurred,
                     [ended](QProcess::ProcessError error) mutable {
                         // Only a failed start yields false. A crash, or the kill from the
                         // deadline, still emits finished and so yields true, and the caller
                         // judges the exit status.
                         if (error == QProcess::FailedToStart)
                             ended.resolve(false);
                     });
    // The timer lives in this coroutine's frame, so it stops when the run ends and cannot kill a
    // later process.
    QTimer deadline;
    deadline.setSingleShot(true);
    // A killed process ends with CrashExit, which installedVersion() turns into no version.
    QObject::connect(&deadline, &QTimer::timeout, &process, &QProcess::kill);
    deadline.start(longestRun);
    process.start(tool, arguments, QIODevice::ReadOnly);
    co_return co_await ended;
}
// What the runs of one installedVersions() call share.
struct Batch {
    // Index-aligned with `versions`: the result for ids[i] goes to versions[i].
    QStringList ids;
    QString tool;
    CancelToken token;
    std::chrono::milliseconds longestRun;
    QList<std::optional<QString>> versions;
    // The shared cursor of the lanes. It is read and advanced before the await, so no two lanes
    // take the same index.
    qsizetype next = 0;
};

// One of the parallel lanes: takes the next id until none is left.
QCoro::Task<void> runLane(std::shared_ptr<Batch> batch) {
    // The token is checked only between ids, so a run already under way is never cut short by
    // cancellation.
    while (batch->next < batch->ids.size() && !batch->token.isCancelled()) {
        const auto index = batch->next++;
        batch->versions[index] = co_await PackageReceipts::installedVersion(
            batch->ids[index], batch->tool, batch->longestRun);
    }
}
} // namespace

namespace PackageReceipts {

bool isAllowedID(const QString& receiptID) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9.-]{1,180}")));
    // The pattern is anchored and compiled once. "com.example.app" passes; "a/b", "a b", an empty
    // id and 181 characters all fail.
    return pattern.match(receiptID).hasMatch();
}

QCoro::Task<std::optional<QString>> installedVersion(QString receiptID, QString tool,
                                                     std::chrono::milliseconds longestRun) {
    if (!isAllowedID(receiptID))
        co_return std::nullopt;
    // Deleted later: the wait may end inside one of the process's own signals.
    const std::unique_ptr<QProcess, DeleteLater> owned(new QProcess);
    auto& process = *owned;
    process.setStandardErrorFile(QProcess::nullDevice());
    // Built outside the await: GCC 12 rejects literals inside one.
    const QStringList arguments{QStringLiteral("--pkg-info-plist"), receiptID};
    if (!co_await ranToEnd(process, tool, arguments, longestRun))
        co_return std::nullopt;
    // A nonzero exit code means the tool knows no such receipt or failed; either way there is no
    // version.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        co_return std::nullopt;
    const auto list = parsePropertyList(process.readAllStandardOutput());
    // Only a top-level dictionary is accepted; anything else that parses, such as an array, gives
    // none.
    if (!list || list->typeId() != QMetaType::QVariantMap)
        co_return std::nullopt;
    const auto version = list->toMap().value(QStringLiteral("pkg-version"));
    // The version must be a string value; a number or missing key gives none.
    if (version.typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return version.toString();
}

QCoro::Task<QList<std::optional<QString>>> installedVersions(QStringList receiptIDs, QString tool,
                                                             CancelToken token, int concurrency,
                                                             std::chrono::milliseconds longestRun) {
    // Cancelled before starting: it throws at once and no process is run.
    token.throwIfCancelled();
    auto batch = std::make_shared<Batch>();
    // Sized from `receiptIDs` before it is moved away on the next line; in the other order the
    // size would come from the moved-from list.
    batch->versions.resize(receiptIDs.size());
    batch->ids = std::move(receiptIDs);
    batch->tool = std::move(tool);
    batch->token = token;
    batch->longestRun = longestRun;
    if (concurrency <= 0)
        concurrency = QThread::idealThreadCount();
    // No more lanes than ids. With 8 cores and 3 ids this gives 3 lanes; with no ids it gives none
    // and an empty list is returned.
    const auto lanes = std::min<qsizetype>(concurrency, batch->ids.size());
    std::vector<QCoro::Task<void>> running;
    running.reserve(size_t(lanes));
    for (qsizetype lane = 0; lane < lanes; ++lane)
        running.push_back(runLane(batch));
    // Awaiting in order does not limit concurrency: every lane is already created, and it waits
    // only until all are done.
    for (auto& lane : running)
        co_await lane;
    // Checked again after all lanes end, so a cancelled batch throws instead of returning partly
    // filled results.
    token.throwIfCancelled();
    co_return std::move(batch->versions);
}

} // namespace PackageReceipts
