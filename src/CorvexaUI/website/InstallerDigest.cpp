/*
 * Hashes a file with OpenSSL's SHA-256 in fixed-size reads. ofFile does the work on the caller's
 * thread and polls a stop flag between reads. compute runs ofFile on a QtConcurrent worker, links
 * the cancel token to that flag, and carries any exception back as a variant because it cannot
 * cross the future.
 */
#include "website/InstallerDigest.h"

#include "core/DescribedError.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>
#include <openssl/evp.h>
#include <variant>

namespace {
FileSystemError unreadable(const QString& path) {
    return FileSystemError(QStringLiteral("The file \u201c%1\u201d couldn\u2019t be opened.")
                               .arg(QFileInfo(path).fileName()));
}

// Owns the EVP context and frees it on every exit path, including throws. A null context is
// checked by the caller.
struct DigestContext {
    DigestContext()
        : context(EVP_MD_CTX_new()) {}
    ~DigestContext() { EVP_MD_CTX_free(context); }
    DigestContext(const DigestContext&) = delete;
    DigestContext& operator=(const DigestContext&) = delete;
    EVP_MD_CTX* context;
};

// toHex produces lower-case digits; fromRawData wraps the bytes without copying them.
QString lowerHex(const unsigned char* bytes, unsigned int length) {
    return QString::fromLatin1(
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), int(length)).toHex());
}

// The worker's outcome; an exception cannot cross QFuture unless it is a QException.
using Outcome = std::variant<QString, std::exception_ptr>;
} // namespace

QString InstallerDigest::ofFile(const QString& path, const std::atomic_bool* stop) {
    QFile file(path);
    // Unbuffered avoids a second copy through QFile's own buffer.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw unreadable(path);
    DigestContext digest;
    if (!digest.context || EVP_DigestInit_ex(digest.context, EVP_sha256(), nullptr) != 1)
        throw unreadable(path);
    const auto buffer = std::make_unique<char[]>(kReadSize);
    for (;;) {
        // Polled once per piece, so a stop takes effect within one 128 KiB read.
        if (stop && stop->load(std::memory_order_relaxed))
            throw CancellationError();
        const auto count = file.read(buffer.get(), kReadSize);
        // read() returns -1 on error and 0 at end of file.
        if (count < 0)
            throw unreadable(path);
        if (count == 0)
            break;
        EVP_DigestUpdate(digest.context, buffer.get(), size_t(count));
    }
    // EVP_MAX_MD_SIZE fits any digest; SHA-256 sets length to 32, which gives 64 hex digits.
    unsigned char result[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(digest.context, result, &length) != 1)
        throw unreadable(path);
    return lowerHex(result, length);
}

QCoro::Task<QString> InstallerDigest::compute(QString path, CancelToken token) {
    token.throwIfCancelled();
    // Shared, so the flag outlives this coroutine while the worker may still be reading.
    auto stop = std::make_shared<std::atomic_bool>(false);
    const auto registration = token.onCancel([stop] { stop->store(true); });
    auto future = QtConcurrent::run([path, stop]() -> Outcome {
        try {
            return ofFile(path, stop.get());
        } catch (...) {
            // Any exception, including CancellationError, is packed into the variant.
            return std::current_exception();
        }
    });
    const Outcome outcome = co_await future;
    // A cancelled token wins even if the worker finished or failed first.
    token.throwIfCancelled();
    if (const auto* error = std::get_if<std::exception_ptr>(&outcome))
        std::rethrow_exception(*error);
    co_return std::get<QString>(outcome);
}
