#include "PropertyList.h"

#include "MarkupScanner.h"

#include <QBuffer>
#include <QXmlStreamReader>

namespace {
// Whether the reader's next token keeps the list within the rules; `depth` counts the open
// elements.
bool tokenIsAllowed(QXmlStreamReader& xml, qsizetype& depth) {
    switch (xml.readNext()) {
    case QXmlStreamReader::StartElement:
        ++depth;
        return depth <= MarkupScanner::kDeepestNesting && (depth > 1 || xml.name() == u"plist");
    case QXmlStreamReader::EndElement:
        --depth;
        return true;
    case QXmlStreamReader::EntityReference:
        return false; // one nothing declares, which would stand for text nobody checked
    default:
        return true;
    }
}
} // namespace

bool isPropertyList(const QByteArray& text) {
    MarkupScanner markup(MarkupScanner::DocumentType::withoutInternalSubset);
    if (!markup.add(text))
        return false;
    // Read from a device, the text is decoded a piece at a time, never whole.
    QBuffer device;
    device.setData(text);
    if (!device.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&device);
    xml.setNamespaceProcessing(false);
    qsizetype depth = 0;
    while (!xml.atEnd()) {
        if (!tokenIsAllowed(xml, depth))
            return false;
    }
    return !xml.hasError();
}
