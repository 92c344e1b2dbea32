#include "core/Workspace.h"

#include <QCoro/QCoroProcess>
#include <QProcess>

std::shared_ptr<Workspace> Workspace::system() {
    static const auto shared = std::make_shared<XdgOpenWorkspace>();
    return shared;
}

XdgOpenWorkspace::XdgOpenWorkspace(QString program, std::chrono::milliseconds patience)
    : m_program(std::move(program))
    , m_patience(patience) {}

QCoro::Task<bool> XdgOpenWorkspace::open(QUrl url) {
    auto process = std::make_unique<QProcess>();
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const QStringList arguments{url.isLocalFile() ? url.toLocalFile()
                                                  : url.toString(QUrl::FullyEncoded)};
    if (!co_await qCoro(*process).start(m_program, arguments, QIODevice::ReadOnly))
        co_return false;
    if (co_await qCoro(*process).waitForFinished(m_patience))
        co_return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    // Some openers keep the handler they started in the foreground: it runs, so the target is
    // open. Let it run on and clean up after itself instead of killing the user's program.
    auto* running = process.release();
    QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
    co_return true;
}
