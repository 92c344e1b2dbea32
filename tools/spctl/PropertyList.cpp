#include "PropertyList.h"

#include "MarkupScanner.h"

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
    QXmlStreamReader xml(text);
    xml.setNamespaceProcessing(false);
    qsizetype depth = 0;
    while (!xml.atEnd()) {
        if (!tokenIsAllowed(xml, depth))
            return false;
    }
    return !xml.hasError();
}
