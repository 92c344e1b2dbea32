#include "core/Workspace.h"

#include "core/Completion.h"

#include <QCoro/QCoroProcess>
#include <QProcess>
#include <QStandardPaths>

namespace {
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};
} // namespace

std::shared_ptr<Workspace> Workspace::system() {
    static const auto shared = std::make_shared<XdgOpenWorkspace>();
    return shared;
}

QString Workspace::pageNotOpenedText() {
    return QStringLiteral("No web browser opened the page. Install xdg-utils and choose a "
                          "default web browser, then try again.");
}

QString Workspace::noOpenerText() {
    return QStringLiteral("Corvexa found no program to open files. Install xdg-utils, then try "
                          "again.");
}

XdgOpenWorkspace::XdgOpenWorkspace(QString program, std::chrono::milliseconds patience)
    : m_program(std::move(program))
    , m_patience(patience) {}

bool XdgOpenWorkspace::hasOpener() const {
    return !QStandardPaths::findExecutable(m_program).isEmpty();
}

QCoro::Task<bool> XdgOpenWorkspace::open(QUrl url) {
    // Resumed from inside the process's own signals: it must outlive their emission.
    std::unique_ptr<QProcess, DeleteLater> process(new QProcess);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const QStringList arguments{url.isLocalFile() ? url.toLocalFile()
                                                  : url.toString(QUrl::FullyEncoded)};
    // Started or failed to start, whichever comes first: a missing opener fails at once.
    Completion<bool> started;
    QObject::connect(process.get(), &QProcess::started, process.get(),
                     [started]() mutable { started.resolve(true); });
    QObject::connect(process.get(), &QProcess::errorOccurred, process.get(),
                     [started](QProcess::ProcessError error) mutable {
                         if (error == QProcess::FailedToStart)
                             started.resolve(false);
                     });
    process->start(m_program, arguments, QIODevice::ReadOnly);
    if (!co_await started)
        co_return false;
    if (co_await qCoro(*process).waitForFinished(m_patience))
        co_return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    // Some openers keep the handler they started in the foreground: it runs, so the target is
    // open. Let it run on and clean up after itself instead of killing the user's program.
    QObject::disconnect(process.get(), nullptr, nullptr, nullptr);
    auto* running = process.release();
    QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
    co_return true;
}
