#pragma once

#include "core/ErrorText.h"

#include <QCoreApplication>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <qcorotask.h>

// What the probes, programs a test runs as children of its own, have in common.
namespace ProbeMain {

// Trusts the test authority at `path` beside the system's.
inline void trust(const QString& path) {
    auto configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(configuration.caCertificates() +
                                    QSslCertificate::fromPath(path));
    QSslConfiguration::setDefaultConfiguration(configuration);
}

// Exit status 0 once `work` has succeeded; 1, with the error's text on standard error, once it
// has failed.
inline QCoro::Task<void> exitAfter(QCoro::Task<void> work) {
    int status = 0;
    try {
        co_await std::move(work);
    } catch (...) {
        QTextStream(stderr) << userFacingText(std::current_exception());
        status = 1;
    }
    QCoreApplication::exit(status);
}

// Runs `work` with the program's arguments once the event loop runs; exit status 2 when there are
// not `argumentCount` of them, the program's name included.
template <typename Work>
int run(int argc, char* argv[], qsizetype argumentCount, Work work) {
    QCoreApplication application(argc, argv);
    const auto arguments = application.arguments();
    if (arguments.size() != argumentCount)
        return 2;
    QTimer::singleShot(0, &application, [arguments, work] { exitAfter(work(arguments)); });
    return application.exec();
}

} // namespace ProbeMain
