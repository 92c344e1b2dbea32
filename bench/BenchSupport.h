#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QString>
#include <algorithm>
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

// The median of `values` (the mean of the middle two for an even count); 0 when empty.
inline double median(QList<double> values) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
