#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

// What the assessment reads from a xar table of contents: where the heap holds the table's
// checksum and its signatures, the signer's certificates (DER, the signer's first), and every
// file's archived data with the checksum it must have. TableOfContentsReader fills it.
struct TableOfContents {
    struct Range {
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
    };
    // The bytes of a file's data or extended attribute as the heap keeps them (before any
    // decoding), and their checksum.
    struct ArchivedData {
        Range range;
        QString checksumStyle;
        QByteArray checksum;
    };

    QString checksumStyle;
    Range checksum;
    std::optional<Range> signature;
    QString signatureStyle;
    QList<QByteArray> certificates;
    std::optional<Range> otherSignature; // not judged, but its bytes are part of the heap
    QList<ArchivedData> archivedData;

    // Every range of the heap the table declares: the checksum, the signatures, the data.
    [[nodiscard]] QList<Range> heapRanges() const;
};
