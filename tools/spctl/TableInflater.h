#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>

// The largest table of contents the tool inflates.
inline constexpr std::uint64_t kMaximumTableSize = 64 * 1024 * 1024;

// The longest zlib stream a table of `declaredSize` bytes can take: a longer one carries more.
[[nodiscard]] std::uint64_t longestTableStream(std::uint64_t declaredSize);

// Inflates a zlib stream that must come to exactly `declaredSize` bytes (1 to
// kMaximumTableSize) and end with the input. Never holds more than `declaredSize` + 1 bytes:
// a stream that runs past it, stops short, is corrupt or leaves input over gives none.
[[nodiscard]] std::optional<QByteArray> inflateTable(const QByteArray& compressed,
                                                     std::uint64_t declaredSize);
