#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

// What the assessment reads from a xar table of contents: where the heap holds the table's
// checksum and its signature, and the signer's certificates (DER, the signer's first).
struct TableOfContents {
    struct Range {
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
    };

    QString checksumStyle; // lower case
    Range checksum;
    std::optional<Range> signature;
    QString signatureStyle;
    QList<QByteArray> certificates;

    // None for text that is not a <xar><toc> document with one <checksum> and at most one
    // <signature>, each with a numeric <offset> and <size>, or whose certificates are not base64.
    [[nodiscard]] static std::optional<TableOfContents> parse(const QByteArray& text);
};
