#include "TableInflater.h"

#include <algorithm>
#include <limits>

namespace {
constexpr qsizetype kPieceSize = 64 * 1024;
}

std::uint64_t longestTableStream(std::uint64_t declaredSize) {
    return compressBound(uLong(std::min(declaredSize, kMaximumTableSize)));
}

TableInflater::TableInflater(std::uint64_t declaredSize)
    : m_declaredSize(declaredSize)
    , m_piece(kPieceSize, Qt::Uninitialized) {
    m_usable =
        declaredSize > 0 && declaredSize <= kMaximumTableSize && inflateInit(&m_stream) == Z_OK;
}

TableInflater::~TableInflater() {
    inflateEnd(&m_stream);
}

bool TableInflater::add(QByteArrayView compressed, const Sink& sink) {
    if (!m_usable || compressed.isEmpty())
        return m_usable;
    // Bytes after the end of the stream are not part of the table.
    if (m_ended || std::uint64_t(compressed.size()) > std::numeric_limits<uInt>::max())
        return m_usable = false;
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    m_stream.avail_in = uInt(compressed.size());
    m_usable = inflateAvailable(sink) && (!m_ended || m_stream.avail_in == 0);
    return m_usable;
}

bool TableInflater::inflateAvailable(const Sink& sink) {
    do {
        m_stream.next_out = reinterpret_cast<Bytef*>(m_piece.data());
        m_stream.avail_out = uInt(m_piece.size());
        const int result = inflate(&m_stream, Z_NO_FLUSH);
        // Nothing to do without more input: the caller's next bytes go on from here.
        if (result == Z_BUF_ERROR && m_stream.avail_in == 0)
            return true;
        if (result != Z_OK && result != Z_STREAM_END)
            return false;
        const auto produced = m_piece.size() - qsizetype(m_stream.avail_out);
        if (m_stream.total_out > m_declaredSize ||
            (produced > 0 && !sink(QByteArrayView(m_piece.constData(), produced))))
            return false;
        m_ended = result == Z_STREAM_END;
        // A full piece may leave more output inside zlib even when the input is used up.
    } while (!m_ended && (m_stream.avail_in > 0 || m_stream.avail_out == 0));
    return true;
}

bool TableInflater::isComplete() const {
    return m_usable && m_ended && m_stream.total_out == m_declaredSize;
}
