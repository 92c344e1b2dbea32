#pragma once

#include <QByteArray>
#include <QtEndian>
#include <cstdint>
#include <optional>

// Reads big-endian integers out of a byte block; out-of-range reads yield nothing.
class BigEndianReader {
public:
    explicit BigEndianReader(const QByteArray& bytes)
        : m_bytes(bytes) {}

    template <typename T>
    [[nodiscard]] std::optional<T> at(qsizetype offset) const {
        if (offset < 0 || offset + qsizetype(sizeof(T)) > m_bytes.size())
            return std::nullopt;
        return qFromBigEndian<T>(m_bytes.constData() + offset);
    }

private:
    const QByteArray& m_bytes;
};

// Whether [offset, offset + length) lies within [0, limit), without overflow.
[[nodiscard]] inline bool rangeWithin(std::uint64_t offset, std::uint64_t length,
                                      std::uint64_t limit) {
    return offset <= limit && length <= limit - offset;
}
