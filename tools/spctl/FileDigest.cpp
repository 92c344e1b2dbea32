/*
 * Maps a xar checksum style to an OpenSSL digest, and hashes a byte range of an open file with
 * that digest. It reads through one reused buffer, so memory stays the same whatever the range's
 * length, and any failure gives an empty result, which never equals a real checksum.
 */
#include "FileDigest.h"

#include "OpenSslHandles.h"

#include <QFile>
#include <algorithm>
#include <limits>

namespace {
// Small enough that a piece is hashed while it is still in the core's own cache.
constexpr qint64 kReadSize = 128 * 1024;
} // namespace

const EVP_MD* digestNamed(const QString& style) {
    // Lower-cased first, so "SHA256" and "sha256" both pick SHA-256.
    const auto name = style.toLower();
    if (name == u"sha1")
        return EVP_sha1();
    if (name == u"sha256")
        return EVP_sha256();
    if (name == u"sha512")
        return EVP_sha512();
    return nullptr;
}

QByteArray digestOfRange(QFile& file, std::uint64_t offset, std::uint64_t length,
                         const EVP_MD* digest) {
    const DigestContextHandle context(EVP_MD_CTX_new());
    // An offset above qint64's maximum would turn negative when cast for seek, so it is refused
    // before the seek.
    if (!context || EVP_DigestInit_ex(context.get(), digest, nullptr) != 1 ||
        offset > std::uint64_t(std::numeric_limits<qint64>::max()) || !file.seek(qint64(offset)))
        return {};
    // The buffer is the smaller of the range and 128 KiB. For a length of 0 the loop is skipped,
    // and the result is the digest of no bytes.
    QByteArray buffer(qsizetype(std::min<std::uint64_t>(length, kReadSize)), Qt::Uninitialized);
    for (std::uint64_t left = length; left > 0;) {
        const auto piece = qint64(std::min<std::uint64_t>(left, kReadSize));
        // A short read, such as the file ending before `length` bytes, gives an empty result.
        if (file.read(buffer.data(), piece) != piece ||
            EVP_DigestUpdate(context.get(), buffer.constData(), size_t(piece)) != 1)
            return {};
        left -= std::uint64_t(piece);
    }
    // Sized for the longest digest, then cut to the size OpenSSL reports, for example 32 bytes for
    // SHA-256.
    QByteArray out(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context.get(), reinterpret_cast<unsigned char*>(out.data()), &size) != 1)
        return {};
    out.truncate(size);
    return out;
}
