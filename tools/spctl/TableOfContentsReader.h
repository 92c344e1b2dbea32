#pragma once

#include "MarkupScanner.h"
#include "TableOfContents.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <QStringList>
#include <QXmlStreamReader>

// Reads a table of contents piece by piece as it is inflated, keeping what TableOfContents
// holds and nothing more: no token of the text, finished or not, may pass kLongestToken
// characters, at most 64 elements are open, and no element has more than
// MarkupScanner::kMostAttributes attributes, so the text costs memory only through what it
// declares, and time only with its length. Namespaces are not processed: no prefix is judged.
class TableOfContentsReader {
public:
    static constexpr qint64 kLongestToken = 1024 * 1024; // in UTF-16 code units

    TableOfContentsReader();

    // False once the text so far cannot begin a table the tool accepts.
    [[nodiscard]] bool add(QByteArrayView text);

    // The table, once all its text is added. None unless it is one well-formed UTF-8 <xar>
    // document without a DTD, read to its very end, whose <toc> has one <checksum>, at most one
    // <signature> and one <x-signature>, each with one numeric <offset> and <size>, and whose
    // files' <data> and <ea> elements each have one numeric <offset> and <length> and one
    // hexadecimal <archived-checksum>. Certificates are base64 in the <signature>'s
    // <X509Certificate>s, at most kMostCertificates of them and kMostCertificateBytes in all
    // (CertificateLimits.h).
    [[nodiscard]] std::optional<TableOfContents> finish();

private:
    enum class Record { none, checksum, signature, otherSignature, archivedData };
    struct Fields {
        std::optional<std::uint64_t> offset;
        std::optional<std::uint64_t> size;
        std::optional<std::uint64_t> length;
        std::optional<QByteArray> archivedChecksum;
        QString style;
        QString archivedStyle;
    };

    void readAvailable();
    bool endsBetweenCharacters();
    [[nodiscard]] qint64 tokenEnd(QXmlStreamReader::TokenType token) const;
    bool handle(QXmlStreamReader::TokenType token);
    bool startElement();
    bool beginRecord(const QString& name);
    bool startWithinRecord(const QString& name);
    bool endElement();
    bool keepField(const QString& name);
    bool endRecord();

    MarkupScanner m_markup;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QXmlStreamReader m_xml;
    qint64 m_handed = 0;   // characters handed to m_xml
    qint64 m_tokenEnd = 0; // where the last token m_xml read ends
    QStringList m_open;    // the names of the open elements, outermost first
    TableOfContents m_table;
    Record m_record = Record::none;
    qsizetype m_recordDepth = 0;
    Fields m_fields;
    std::optional<QString> m_text; // the text of the field being read
    qsizetype m_textDepth = 0;
    qsizetype m_certificateBytes = 0; // decoded, of the certificates kept
    bool m_tocSeen = false;
    bool m_checksumSeen = false;
    bool m_signatureSeen = false;
    bool m_otherSignatureSeen = false;
    bool m_rootClosed = false;
    bool m_failed = false;
};
