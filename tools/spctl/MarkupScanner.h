#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <string_view>

// Follows the markup of a document's text as it arrives, ahead of the XML reader, and refuses a
// tag with more than kMostAttributes attributes (namespace declarations are attributes too)
// before the reader resolves it: resolving a tag costs time with the square of its attributes.
// Refuses any entity declaration as well, whose every reference the reader would expand: a
// document type declaration at all, or, where property lists carry one, one with an internal
// subset.
class MarkupScanner {
public:
    // Real tables and property lists carry at most two on any element.
    static constexpr int kMostAttributes = 64;
    // The deepest the readers that follow the scanner let elements nest.
    static constexpr qsizetype kDeepestNesting = 64;

    enum class DocumentType {
        refused,               // no table has one
        withoutInternalSubset, // <!DOCTYPE plist PUBLIC "..." "...">, which no reader loads
    };

    explicit MarkupScanner(DocumentType documentType = DocumentType::refused)
        : m_documentType(documentType) {}

    // False once the text so far holds markup the tool refuses.
    [[nodiscard]] bool add(QByteArrayView text);

private:
    enum class State {
        text,
        markupStart,
        opening,
        closing,
        tag,
        quoted,
        declaration,
        declarationQuoted
    };
    // What follows "<!" or "<?", and what ends it.
    struct Section {
        std::string_view opening;
        std::string_view closing;
    };

    DocumentType m_documentType;
    State m_state = State::text;
    // The comment, CDATA section, instruction or document type declaration being read.
    const Section* m_section = nullptr;
    int m_matched = 0; // characters of its opening, or of its closing run, so far
    char m_quote = 0;
    int m_attributes = 0;
};
