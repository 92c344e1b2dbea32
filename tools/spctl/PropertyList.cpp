#include "PropertyList.h"

#include "MarkupScanner.h"

#include <QBuffer>
#include <QXmlStreamReader>

namespace {
// The markup guard reads bytes as ASCII, which only UTF-8 text shares with the reader: in any
// other encoding the reader would see markup the guard never saw. The platform writes UTF-8,
// so a list in anything else, a byte-order mark other than UTF-8's included, is refused.
bool isUtf8WithoutNul(QByteArrayView text) {
    return !text.contains('\0') && text.isValidUtf8();
}

// The reader decodes by what the declaration names; ASCII is UTF-8's first half.
bool declaresUtf8(QStringView encoding) {
    return encoding.isEmpty() || encoding.compare(u"UTF-8", Qt::CaseInsensitive) == 0 ||
           encoding.compare(u"US-ASCII", Qt::CaseInsensitive) == 0;
}

// Whether the reader's next token keeps the list within the rules; `depth` counts the open
// elements.
bool tokenIsAllowed(QXmlStreamReader& xml, qsizetype& depth) {
    switch (xml.readNext()) {
    case QXmlStreamReader::StartDocument:
        return declaresUtf8(xml.documentEncoding());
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
    if (!isUtf8WithoutNul(text) || !markup.add(text))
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
