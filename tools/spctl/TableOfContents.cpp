/*
 * Gathers every heap range the table declares into one list for the heap coverage check.
 */
#include "TableOfContents.h"

QList<TableOfContents::Range> TableOfContents::heapRanges() const {
    QList<Range> ranges{checksum};
    for (const auto& range : {signature, otherSignature}) {
        if (range)
            ranges.append(*range);
    }
    for (const auto& data : archivedData)
        ranges.append(data.range);
    return ranges;
}
