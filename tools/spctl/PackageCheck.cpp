#include "PackageCheck.h"

#include "HeapCheck.h"
#include "TableInflater.h"
#include "TableOfContentsReader.h"
#include "TableSignature.h"
#include "XarHeader.h"

#include <QFile>
#include <algorithm>

namespace {
constexpr qint64 kReadSize = 64 * 1024;

// Reads the table as it inflates: neither the compressed nor the inflated table is ever held
// whole, so a table costs time for what it declares and memory only for what it keeps.
std::optional<TableOfContents> tableOf(QFile& file, const XarHeader& header) {
    if (!file.seek(qint64(header.headerSize)))
        return std::nullopt;
    TableInflater inflater(header.plainSize);
    TableOfContentsReader reader;
    const auto sink = [&reader](QByteArrayView text) { return reader.add(text); };
    for (std::uint64_t left = header.compressedSize; left > 0;) {
        const auto piece = file.read(qint64(std::min<std::uint64_t>(left, kReadSize)));
        if (piece.isEmpty() || !inflater.add(piece, sink))
            return std::nullopt;
        left -= std::uint64_t(piece.size());
    }
    return inflater.isComplete() ? reader.finish() : std::nullopt;
}
} // namespace

bool isTrustedPackage(const QString& path, const TrustAnchors& anchors) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const auto header = XarHeader::read(file);
    const auto table = header ? tableOf(file, *header) : std::nullopt;
    // The signature first: hashing the payload reads the whole file. The header and the table
    // must name the same checksum.
    return table && table->checksumStyle == header->checksumName &&
           tableIsSigned(file, *header, *table, anchors) &&
           heapIsCovered(file, header->heapStart(), *table);
}
