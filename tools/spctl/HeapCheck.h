#pragma once

#include <QFile>
#include <cstdint>

struct TableOfContents;

// Whether the heap from `heapStart` to the end of `file` is exactly what `table` declares:
// every range lies inside the file, the last declared byte is the file's last, and every file's
// archived data hashes to its archived checksum (SHA-1, SHA-256 or SHA-512).
[[nodiscard]] bool heapIsCovered(QFile& file, std::uint64_t heapStart,
                                 const TableOfContents& table);
