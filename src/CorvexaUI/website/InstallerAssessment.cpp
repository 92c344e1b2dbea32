#include "website/InstallerAssessment.h"

#include "core/DescribedError.h"
#include "website/XeloWebsiteError.h"

#include <QCoreApplication>
#include <QCoro/QCoroProcess>
#include <QCoro/QCoroSignal>
#include <QFileInfo>
#include <QProcess>
#include <memory>

#ifndef CORVEXA_LIBEXEC_RELATIVE
#define CORVEXA_LIBEXEC_RELATIVE "../libexec/corvexa"
#endif

InstallerAssessment::InstallerAssessment(QString toolPath)
    : m_toolPath(std::move(toolPath)) {}

QString InstallerAssessment::defaultToolPath() {
#ifdef Q_OS_MACOS
    return QStringLiteral("/usr/sbin/spctl");
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/" CORVEXA_LIBEXEC_RELATIVE) +
           QStringLiteral("/spctl");
#endif
}

QStringList InstallerAssessment::argumentsFor(const QString& filePath) {
    if (QFileInfo(filePath).suffix() == u"pkg")
        return {QStringLiteral("--assess"), QStringLiteral("--type"), QStringLiteral("install"),
                filePath};
    return {QStringLiteral("--assess"),  QStringLiteral("--type"),
            QStringLiteral("open"),      QStringLiteral("--context"),
            QStringLiteral("context:primary-signature"), filePath};
}

QCoro::Task<void> InstallerAssessment::check(QString filePath, CancelToken token) const {
    token.throwIfCancelled();
    auto process = std::make_unique<QProcess>();
    process->setProgram(m_toolPath);
    process->setArguments(argumentsFor(filePath));
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto* running = process.get();
    const auto registration = token.onCancel([running] { running->kill(); });

    const bool started = co_await qCoro(running).start(QIODevice::ReadOnly);
    token.throwIfCancelled();
    if (!started)
        throw ProcessError(QStringLiteral("The installer check could not be started (%1).")
                               .arg(running->errorString()));
    if (running->state() != QProcess::NotRunning)
        co_await qCoro(running, &QProcess::finished);
    token.throwIfCancelled();
    if (running->exitStatus() != QProcess::NormalExit || running->exitCode() != 0)
        throw XeloWebsiteError(XeloWebsiteError::Case::untrustedInstaller);
}
