#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <functional>

// Wall time of `run` in seconds; its result goes to `result`.
inline double secondsOf(const std::function<QString()>& run, QString* result) {
    QElapsedTimer timer;
    timer.start();
    *result = run();
    return timer.nsecsElapsed() / 1e9;
}

// The reference digest: `openssl dgst -sha256` of the file, as lower-case hex.
inline QString digestWithOpenssl(const QString& path) {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-r"), path});
    openssl.waitForFinished(-1);
    return QString::fromLatin1(openssl.readAllStandardOutput()).section(u' ', 0, 0);
}
