/*
 * Runs the assessment tool as a child process and turns its outcome into a result or an exception.
 * The process is set up with the right arguments, null I/O and optional anchors. The coroutine
 * then waits on a Completion resolved by queued finished or failed-to-start signals. Cancellation
 * and a single-shot deadline both kill the process, which then also ends the wait through
 * finished.
 */
#include "website/InstallerAssessment.h"

#include "core/Completion.h"
#include "core/DescribedError.h"
#include "website/XeloWebsiteError.h"

#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <memory>

namespace {
struct LaterDeleter {
    // deleteLater defers destruction to the event loop, so the process object outlives the signal
    // delivery that resumed the coroutine.
    void operator()(QObject* object) const { object->deleteLater(); }
};
} // namespace

InstallerAssessment::InstallerAssessment(QString toolPath, QString anchors,
                                         std::chrono::milliseconds longestRun)
    : m_toolPath(std::move(toolPath))
    , m_anchors(std::move(anchors))
    , m_longestRun(longestRun) {}

QStringList InstallerAssessment::argumentsFor(const QString& filePath) {
    // The suffix test is case-sensitive: "PKG" takes the open route.
    if (QFileInfo(filePath).suffix() == u"pkg")
        return {QStringLiteral("--assess"), QStringLiteral("--type"), QStringLiteral("install"),
                filePath};
    return {QStringLiteral("--assess"),
            QStringLiteral("--type"),
            QStringLiteral("open"),
            QStringLiteral("--context"),
            QStringLiteral("context:primary-signature"),
            filePath};
}

QCoro::Task<void> InstallerAssessment::check(QString filePath, CancelToken token) const {
    token.throwIfCancelled();
    // Deleted on a later turn: the process may still be delivering the signal that woke us.
    const std::unique_ptr<QProcess, LaterDeleter> process(new QProcess());
    auto* running = process.get();
    running->setProgram(m_toolPath);
    running->setArguments(argumentsFor(filePath));
    // No output is kept, because only the exit status is read.
    running->setStandardInputFile(QProcess::nullDevice());
    running->setStandardOutputFile(QProcess::nullDevice());
    running->setStandardErrorFile(QProcess::nullDevice());
    // With no anchors the environment is left unset, so the tool inherits the program's own.
    if (!m_anchors.isEmpty()) {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kAnchorsVariable), m_anchors);
        running->setProcessEnvironment(environment);
    }

    Completion<bool> ended; // true once it ran to its end, false when it never started
    QObject::connect(
        running, &QProcess::finished, running, [ended]() mutable { ended.resolve(true); },
        Qt::QueuedConnection);
    QObject::connect(
        running, &QProcess::errorOccurred, running,
        [ended](QProcess::ProcessError error) mutable {
            // Other errors, such as a crash or a kill, are followed by finished, which already
            // ends the wait; only a failed start never emits finished.
            if (error == QProcess::FailedToStart)
                ended.resolve(false);
        },
        Qt::QueuedConnection);
    // The registration lives until the coroutine ends, so a later cancellation no longer touches
    // the process.
    const auto registration = token.onCancel([running] { running->kill(); });
    // A killed tool ends like a crashed one: untrusted.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, running, &QProcess::kill);
    running->start(QIODevice::ReadOnly);
    // The timer is local, so it stops when the coroutine returns.
    deadline.start(m_longestRun);

    const bool ran = co_await ended;
    // Checked before the outcome, so a process killed by cancellation reports CancellationError,
    // not untrusted.
    token.throwIfCancelled();
    if (!ran)
        throw ProcessError(QStringLiteral("The installer check could not be started (%1).")
                               .arg(running->errorString()));
    // A crash, a kill by the deadline or any non-zero code all reject the file.
    if (running->exitStatus() != QProcess::NormalExit || running->exitCode() != 0)
        throw XeloWebsiteError(XeloWebsiteError::Case::untrustedInstaller);
}
