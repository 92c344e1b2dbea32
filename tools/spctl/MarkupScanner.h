#pragma once

#include <QByteArrayView>
#include <string_view>

// Follows the markup of a table's text as it arrives, ahead of the XML reader, and refuses a tag
// with more than kMostAttributes attributes (namespace declarations are attributes too) before
// the reader resolves it: resolving a tag costs time with the square of its attributes. Refuses
// a document type declaration as well, which no table has.
class MarkupScanner {
public:
    // Real tables carry at most two on any element.
    static constexpr int kMostAttributes = 64;

    // False once the text so far holds a tag the tool refuses.
    [[nodiscard]] bool add(QByteArrayView text);

private:
    enum class State { text, markupStart, opening, closing, tag, quoted };
    // What follows "<!" or "<?", and what ends it.
    struct Section {
        std::string_view opening;
        std::string_view closing;
    };

    State m_state = State::text;
    const Section* m_section = nullptr; // the comment, CDATA section or instruction being read
    int m_matched = 0;                  // characters of its opening, or of its closing run, so far
    char m_quote = 0;
    int m_attributes = 0;
};
