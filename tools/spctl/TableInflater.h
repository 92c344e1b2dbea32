#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <functional>
#include <zlib.h>

// The largest table of contents the tool inflates.
inline constexpr std::uint64_t kMaximumTableSize = 64 * 1024 * 1024;

// The longest zlib stream a table of `declaredSize` bytes can take: a longer one carries more.
[[nodiscard]] std::uint64_t longestTableStream(std::uint64_t declaredSize);

// Inflates a table of contents as its compressed bytes arrive, handing the text on in pieces of
// at most 64 KiB: the stream must come to exactly the declared size (1 to kMaximumTableSize)
// and end with its input. Never holds more than one piece, whatever the stream inflates to.
class TableInflater {
public:
    using Sink = std::function<bool(QByteArrayView)>;

    explicit TableInflater(std::uint64_t declaredSize);
    ~TableInflater();
    TableInflater(const TableInflater&) = delete;
    TableInflater& operator=(const TableInflater&) = delete;

    // Inflates the next compressed bytes into `sink`: false once the stream is corrupt, runs
    // past the declared size, has input after its end, or `sink` refuses a piece.
    [[nodiscard]] bool add(QByteArrayView compressed, const Sink& sink);

    // Whether the stream has ended, at exactly the declared size.
    [[nodiscard]] bool isComplete() const;

private:
    bool inflateAvailable(const Sink& sink);

    z_stream m_stream{}; // zlib keeps a pointer to it: never moved
    std::uint64_t m_declaredSize = 0;
    QByteArray m_piece;
    bool m_usable = false;
    bool m_ended = false;
};
