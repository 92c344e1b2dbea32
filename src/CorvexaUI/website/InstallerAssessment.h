#pragma once

#include "core/Cancellation.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <chrono>

// Asks the system's installer assessment tool whether an installer may be opened. Only the
// tool's exit status is read: 0 trusts the file, anything else rejects it.
class InstallerAssessment {
public:
    // The environment variable that names the tool's trust anchors (a PEM bundle).
    static constexpr auto kAnchorsVariable = "CORVEXA_INSTALLER_ANCHORS";
    // A disk image is hashed whole by the tool: room for 10 GiB read from a slow disk.
    static constexpr std::chrono::milliseconds kLongestRun = std::chrono::minutes(5);

    // `toolPath` is the assessment program to run (the service's installed tools). `anchors`,
    // when not empty, is passed to it in kAnchorsVariable; otherwise it sees the program's own
    // environment. A tool still running after `longestRun` is killed.
    explicit InstallerAssessment(QString toolPath, QString anchors = {},
                                 std::chrono::milliseconds longestRun = kLongestRun);

    // The arguments for `filePath`: a package is assessed for installing, anything else for
    // opening under its primary signature.
    [[nodiscard]] static QStringList argumentsFor(const QString& filePath);

    [[nodiscard]] const QString& toolPath() const { return m_toolPath; }

    // Runs the tool on `filePath` without waiting on the event loop's thread. Throws
    // ProcessError when it cannot be started, XeloWebsiteError untrustedInstaller when it does
    // not exit with 0 (or runs too long), and CancellationError (the tool is killed) when
    // `token` is cancelled.
    QCoro::Task<void> check(QString filePath, CancelToken token) const;

private:
    QString m_toolPath;
    QString m_anchors;
    std::chrono::milliseconds m_longestRun;
};
