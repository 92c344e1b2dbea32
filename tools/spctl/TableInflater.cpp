#include "TableInflater.h"

#include <algorithm>
#include <zlib.h>

std::uint64_t longestTableStream(std::uint64_t declaredSize) {
    return compressBound(uLong(std::min(declaredSize, kMaximumTableSize)));
}

std::optional<QByteArray> inflateTable(const QByteArray& compressed, std::uint64_t declaredSize) {
    if (declaredSize == 0 || declaredSize > kMaximumTableSize ||
        std::uint64_t(compressed.size()) > longestTableStream(declaredSize))
        return std::nullopt;
    // One byte of room past the declared size shows a stream that would run on.
    QByteArray plain(qsizetype(declaredSize + 1), Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(plain.data());
    stream.avail_out = uInt(plain.size());
    const int result = inflate(&stream, Z_FINISH);
    const bool whole =
        result == Z_STREAM_END && stream.avail_in == 0 && stream.total_out == declaredSize;
    inflateEnd(&stream);
    if (!whole)
        return std::nullopt;
    plain.truncate(qsizetype(declaredSize));
    return plain;
}
