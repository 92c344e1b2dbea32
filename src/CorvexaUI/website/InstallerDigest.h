#pragma once

#include "core/Cancellation.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <atomic>

// SHA-256 of an installer file as 64 lower-case hexadecimal digits, read in 128 KiB pieces.
class InstallerDigest {
public:
    // A piece is hashed while it is still in the core's own cache; 1 MiB pieces had left it
    // and took a third longer.
    static constexpr qint64 kReadSize = 128 * 1024;

    // Hashes on the calling thread. `stop`, when given, is looked at between reads and ends the
    // work early with CancellationError. Throws FileSystemError when the file cannot be read.
    [[nodiscard]] static QString ofFile(const QString& path,
                                        const std::atomic_bool* stop = nullptr);

    // Hashes on a worker thread, so a 10 GiB installer never blocks the caller's event loop.
    // Throws CancellationError when `token` is cancelled before the result is back.
    static QCoro::Task<QString> compute(QString path, CancelToken token);
};
