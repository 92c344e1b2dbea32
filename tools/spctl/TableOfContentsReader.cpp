/*
 * Builds a TableOfContents from table text handed over in pieces. Each piece is decoded as UTF-8
 * and checked by the MarkupScanner, then fed to a QXmlStreamReader, whose tokens drive a small
 * record parser. Under xar/toc, an element opens a record: the checksum, a signature, the
 * x-signature, or a file's data or ea. Fields inside a record collect their text in m_text, and
 * closing a field or a record stores its values in m_table. m_handed and m_tokenEnd bound the
 * unfinished text the reader may hold. add is called for each piece and finish once at the end,
 * and after any failure every later call fails.
 */
#include "TableOfContentsReader.h"

#include "CertificateLimits.h"

#include <algorithm>
#include <utility>

namespace {
std::optional<std::uint64_t> numberFrom(const QString& text) {
    // Only digits are allowed after trimming, so signs, "0x" and inner spaces are refused.
    // toULongLong's ok is false when the number exceeds 64 bits.
    const auto digits = text.trimmed();
    if (digits.isEmpty() ||
        !std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    bool ok = false;
    const auto value = digits.toULongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// Hexadecimal in either case, as checksums are written; none for any other character.
std::optional<QByteArray> checksumFrom(const QString& text) {
    // Odd lengths are refused, for example "abc", since every byte takes two hex digits.
    const auto hex = text.trimmed().toLatin1();
    const bool isHex =
        !hex.isEmpty() && hex.size() % 2 == 0 && std::all_of(hex.cbegin(), hex.cend(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        });
    return isHex ? std::optional(QByteArray::fromHex(hex)) : std::nullopt;
}

// Base64 with line breaks, as tables of contents carry it; none for any other character.
std::optional<QByteArray> certificateFrom(const QString& text) {
    auto base64 = text.toLatin1();
    // Whitespace is stripped first. AbortOnBase64DecodingErrors then makes any other stray
    // character fail the whole decode, and an empty result is refused too.
    base64.replace('\n', "").replace('\r', "").replace(' ', "").replace('\t', "");
    auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return std::move(decoded.decoded);
}

bool setOnce(std::optional<std::uint64_t>& field, const QString& text) {
    // A field given twice fails rather than letting the second value replace the first.
    if (field)
        return false;
    field = numberFrom(text);
    return field.has_value();
}
} // namespace

TableOfContentsReader::TableOfContentsReader() {
    // Names are compared as written, prefix and all, since namespaces are not processed.
    m_xml.setNamespaceProcessing(false);
}

bool TableOfContentsReader::add(QByteArrayView text) {
    if (m_failed)
        return false;
    // Decoded here, the text is UTF-8 whatever it declares, and the reader's offsets count
    // exactly what it was handed.
    const QString decoded = m_decoder.decode(text);
    // The scanner judges the raw bytes, and the decoder's error state covers every piece so far.
    m_failed = !m_markup.add(text) || m_decoder.hasError();
    if (!m_failed) {
        m_handed += decoded.size();
        m_xml.addData(decoded);
        readAvailable();
    }
    // The reader holds the unfinished token: everything since the last one ended.
    m_failed = m_failed || m_handed - m_tokenEnd > kLongestToken;
    return !m_failed;
}

void TableOfContentsReader::readAvailable() {
    while (!m_failed) {
        const auto token = m_xml.readNext();
        // Invalid means the reader needs more text or has hit an error. The check below tells
        // these apart.
        if (token == QXmlStreamReader::Invalid)
            break;
        const auto end = tokenEnd(token);
        // A token is refused for its length even when it arrived whole in one piece.
        m_failed = end - m_tokenEnd > kLongestToken || !handle(token);
        m_tokenEnd = end;
    }
    if (m_xml.hasError() && m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        m_failed = true;
}

// The reader's offset after a token, less what it looked ahead at: the '<' that ends a run of
// text, and the first characters of a document that has no XML declaration.
qint64 TableOfContentsReader::tokenEnd(QXmlStreamReader::TokenType token) const {
    // A StartDocument with no XML declaration consumed nothing of its own; the reader had only
    // looked ahead.
    if (token == QXmlStreamReader::StartDocument && m_xml.documentVersion().isEmpty())
        return 0;
    // Plain text ends only when the reader sees the next '<', which belongs to the following
    // token, so one is subtracted.
    const bool tookTheNext = token == QXmlStreamReader::Characters && !m_xml.isCDATA();
    return m_xml.characterOffset() - (tookTheNext ? 1 : 0);
}

bool TableOfContentsReader::handle(QXmlStreamReader::TokenType token) {
    switch (token) {
    case QXmlStreamReader::StartElement:
        return startElement();
    case QXmlStreamReader::EndElement:
        return endElement();
    case QXmlStreamReader::Characters:
        if (m_text)
            *m_text += m_xml.text();
        // Text may come in several Characters tokens, so the collected field is capped as a whole.
        return !m_text || m_text->size() <= kLongestToken;
    case QXmlStreamReader::DTD:
    case QXmlStreamReader::EntityReference:
        return false; // no table needs one
    default:
        return true;
    }
}

bool TableOfContentsReader::startElement() {
    const auto name = m_xml.name().toString();
    // Pushed before the checks, so depth counts this element and endElement pops what was pushed.
    m_open.append(name);
    const auto depth = m_open.size();
    // A field holds text only.
    if (depth > MarkupScanner::kDeepestNesting || m_text)
        return false;
    if (depth == 1)
        return name == u"xar";
    if (depth == 2 && name == u"toc") {
        // A second <toc> is refused.
        if (m_tocSeen)
            return false;
        m_tocSeen = true;
    }
    // Elements outside the toc are not read.
    if (m_open.at(1) != u"toc")
        return true;
    return m_record == Record::none ? beginRecord(name) : startWithinRecord(name);
}

bool TableOfContentsReader::beginRecord(const QString& name) {
    const auto depth = m_open.size();
    const auto style = m_xml.attributes().value(QStringLiteral("style")).toString();
    // once is true only the first time, and it sets the flag.
    auto once = [](bool& seen) { return !std::exchange(seen, true); };
    if (depth == 3 && name == u"checksum")
        m_record = once(m_checksumSeen) ? Record::checksum : Record::none;
    else if (depth == 3 && name == u"signature")
        m_record = once(m_signatureSeen) ? Record::signature : Record::none;
    else if (depth == 3 && name == u"x-signature")
        m_record = once(m_otherSignatureSeen) ? Record::otherSignature : Record::none;
    else if (name == u"data" || name == u"ea") {
        // Data anywhere else than in a file would be data no check covers.
        if (m_open.at(depth - 2) != u"file")
            return false;
        m_record = Record::archivedData;
    } else
        return true;
    if (m_record == Record::none)
        return false; // a second checksum or signature would leave the choice open
    // m_recordDepth lets endElement tell which end tag closes the record. The fields are reset for
    // each new record.
    m_recordDepth = depth;
    m_fields = Fields{};
    m_fields.style = style;
    return true;
}

bool TableOfContentsReader::startWithinRecord(const QString& name) {
    const auto depth = m_open.size();
    // A record cannot hold another file, data or ea.
    if (name == u"file" || name == u"data" || name == u"ea")
        return false;
    const bool isRange = name == u"offset" || name == u"size" || name == u"length";
    // Range fields count only as direct children of the record. X509Certificate counts anywhere
    // inside a signature, for example under KeyInfo/X509Data.
    const bool isField =
        (depth == m_recordDepth + 1 &&
         (isRange || (m_record == Record::archivedData && name == u"archived-checksum"))) ||
        (m_record == Record::signature && name == u"X509Certificate");
    if (!isField)
        return true;
    if (name == u"archived-checksum")
        m_fields.archivedStyle = m_xml.attributes().value(QStringLiteral("style")).toString();
    // An empty string rather than none, so an empty field still has text to check.
    m_text = QString();
    m_textDepth = depth;
    return true;
}

bool TableOfContentsReader::endElement() {
    const auto depth = m_open.size();
    const auto name = m_open.takeLast();
    // A field has no child elements, so the end tag at m_textDepth is the field's own.
    if (m_text && depth == m_textDepth) {
        const bool kept = keepField(name);
        m_text.reset();
        if (!kept)
            return false;
    }
    if (m_record != Record::none && depth == m_recordDepth)
        return endRecord();
    // The root's end tag. finish requires it.
    if (depth == 1)
        m_rootClosed = true;
    return true;
}

bool TableOfContentsReader::keepField(const QString& name) {
    if (name == u"offset")
        return setOnce(m_fields.offset, *m_text);
    if (name == u"size")
        return setOnce(m_fields.size, *m_text);
    if (name == u"length")
        return setOnce(m_fields.length, *m_text);
    if (name == u"archived-checksum") {
        if (m_fields.archivedChecksum)
            return false;
        m_fields.archivedChecksum = checksumFrom(*m_text);
        return m_fields.archivedChecksum.has_value();
    }
    // Any field left is an X509Certificate, as startWithinRecord opens no others.
    const auto certificate = certificateFrom(*m_text);
    if (!certificate)
        return false;
    // Bytes are summed before the limits are tested. Certificates are appended one at a time, so
    // the count is compared for equality.
    m_certificateBytes += certificate->size();
    if (m_table.certificates.size() == kMostCertificates ||
        m_certificateBytes > kMostCertificateBytes)
        return false;
    m_table.certificates.append(*certificate);
    return true;
}

bool TableOfContentsReader::endRecord() {
    const auto record = std::exchange(m_record, Record::none);
    const auto& fields = m_fields;
    if (record == Record::archivedData) {
        // A data record's range is its offset and length. A size in it is only checked for being
        // given once as a number.
        if (!fields.offset || !fields.length || !fields.archivedChecksum)
            return false;
        m_table.archivedData.append(
            {{*fields.offset, *fields.length}, fields.archivedStyle, *fields.archivedChecksum});
        return true;
    }
    // The checksum and signature records take their range from offset and size.
    if (!fields.offset || !fields.size)
        return false;
    const TableOfContents::Range range{*fields.offset, *fields.size};
    if (record == Record::checksum) {
        m_table.checksum = range;
        // Lower-cased, so that the style's case does not matter when it is compared later.
        m_table.checksumStyle = fields.style.toLower();
    } else if (record == Record::signature) {
        m_table.signature = range;
        m_table.signatureStyle = fields.style;
    } else {
        m_table.otherSignature = range;
    }
    return true;
}

std::optional<TableOfContents> TableOfContentsReader::finish() {
    // Reads whatever the reader still holds. The table is returned only with no failure, the root
    // closed, every handed character inside a finished token (so any text after </xar> fails), the
    // bytes ending on a character boundary, and a checksum record read.
    if (!m_failed)
        readAvailable();
    // After the root, as inside it, an unfinished token is an error.
    if (m_failed || !m_rootClosed || m_tokenEnd != m_handed || !endsBetweenCharacters() ||
        !m_checksumSeen)
        return std::nullopt;
    // The table is moved out, so finish yields it only once.
    return std::move(m_table);
}

// Whether the text ended between characters: a newline cannot continue one cut short.
bool TableOfContentsReader::endsBetweenCharacters() {
    // The decoder keeps any cut-short byte sequence. A newline then decodes alone only when
    // nothing was pending, so text ending in a lone 0xC3 fails.
    const QString decoded = m_decoder.decode(QByteArrayView("\n")); // decodes only when kept
    return !m_decoder.hasError() && decoded == u"\n";
}
