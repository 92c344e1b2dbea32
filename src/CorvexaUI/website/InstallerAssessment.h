#pragma once

#include "core/Cancellation.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

// Asks the system's installer assessment tool whether an installer may be opened. Only the
// tool's exit status is read: 0 trusts the file, anything else rejects it.
class InstallerAssessment {
public:
    // `toolPath` is the assessment program to run (the service's installed tools).
    explicit InstallerAssessment(QString toolPath);

    // The arguments for `filePath`: a package is assessed for installing, anything else for
    // opening under its primary signature.
    [[nodiscard]] static QStringList argumentsFor(const QString& filePath);

    [[nodiscard]] const QString& toolPath() const { return m_toolPath; }

    // Runs the tool on `filePath` without waiting on the event loop's thread. Throws
    // ProcessError when it cannot be started, XeloWebsiteError untrustedInstaller when it does
    // not exit with 0, and CancellationError (the tool is killed) when `token` is cancelled.
    QCoro::Task<void> check(QString filePath, CancelToken token) const;

private:
    QString m_toolPath;
};
