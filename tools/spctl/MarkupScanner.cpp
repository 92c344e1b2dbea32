/*
 * Follows markup byte by byte across any number of add calls. m_state, m_section, m_matched,
 * m_quote and m_attributes keep its place, so a tag, quote or section may be split at any byte
 * between pieces. It tracks only where tags, quoted values, comments, CDATA sections, instructions
 * and document type declarations begin and end. Each '=' outside quotes in a tag counts as an
 * attribute. Once add returns false, the text is refused.
 */
#include "MarkupScanner.h"

#include <cstring>

namespace {
const char* find(const char* from, const char* end, char wanted) {
    // Skips a whole run in one call, returning null when `wanted` is not in the range.
    return static_cast<const char*>(std::memchr(from, wanted, std::size_t(end - from)));
}
} // namespace

bool MarkupScanner::add(QByteArrayView text) {
    static constexpr Section kComment{"--", "-->"};
    static constexpr Section kCharacterData{"[CDATA[", "]]>"};
    static constexpr Section kInstruction{"", "?>"};
    static constexpr Section kDocumentType{"DOCTYPE", ">"};
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        switch (m_state) {
        case State::text:
            at = find(at, end, '<');
            // No '<' remains, so the rest is text and the next piece goes on in the text state.
            if (!at)
                return true;
            ++at;
            m_state = State::markupStart;
            break;
        case State::markupStart:
            m_matched = 0;
            // "<?" goes straight to looking for its "?>", since an instruction has no opening to
            // match. "<!" must first match the opening of a comment, CDATA section or declaration.
            if (*at == '!' || *at == '?') {
                m_section = *at == '?' ? &kInstruction : nullptr;
                m_state = *at == '?' ? State::closing : State::opening;
                ++at;
            } else {
                // `at` is not advanced, so this character is read again in the tag state.
                m_state = State::tag; // its name or '/', read as part of the tag
                m_attributes = 0;
            }
            break;
        case State::opening:
            // "<!" opens a comment, a CDATA section or a document type declaration, told apart
            // by their first character; any other is refused.
            if (!m_section)
                m_section = *at == '[' ? &kCharacterData
                            : *at == 'D' && m_documentType == DocumentType::withoutInternalSubset
                                ? &kDocumentType
                                : &kComment;
            // Each character after "<!" must match the chosen opening in order, with m_matched as
            // the index. For example, "<!-x" fails at 'x'. Under DocumentType::refused a 'D' picks
            // the comment, so "<!DOCTYPE" fails at once.
            if (*at++ != m_section->opening[std::size_t(m_matched)])
                return false;
            if (std::size_t(++m_matched) == m_section->opening.size()) {
                // Only the document type goes on to the declaration state, where quotes and '['
                // matter. The others look for their closing run.
                m_state = m_section == &kDocumentType ? State::declaration : State::closing;
                m_matched = 0;
            }
            break;
        case State::closing: {
            // Each ends in a run of one character and '>': "-->", "]]>", "?>".
            const char c = *at++;
            // m_matched counts consecutive copies of the closing's first character. A '>' ends the
            // section once that run is at least the closing's length less one. For example, "<!--
            // a -->": the "--" gives 2, and then '>' with 2 + 1 >= 3 ends it. Any other character
            // resets the count to 0.
            if (c == '>' && std::size_t(m_matched) + 1 >= m_section->closing.size())
                m_state = State::text;
            else
                m_matched = c == m_section->closing.front() ? m_matched + 1 : 0;
            break;
        }
        case State::tag: {
            const char c = *at++;
            if (c == '"' || c == '\'') {
                m_quote = c;
                m_state = State::quoted;
            } else if (c == '=' && ++m_attributes > kMostAttributes) {
                return false;
            } else if (c == '>') {
                m_state = State::text;
            }
            break;
        }
        case State::quoted:
        case State::declarationQuoted:
            // Only the same quote character ends the value, so a '\'' inside "..." is just text.
            at = find(at, end, m_quote);
            if (!at)
                return true;
            ++at;
            // Each quoted state returns to the state it was entered from.
            m_state = m_state == State::quoted ? State::tag : State::declaration;
            break;
        case State::declaration: {
            // Its identifiers may hold '>' and '[' within their quotes; outside them, '[' opens
            // the internal subset, where entities are declared.
            const char c = *at++;
            // A '[' outside quotes opens the internal subset, so the text is refused.
            if (c == '[')
                return false;
            if (c == '"' || c == '\'') {
                m_quote = c;
                m_state = State::declarationQuoted;
            } else if (c == '>') {
                m_state = State::text;
            }
            break;
        }
        }
    }
    return true;
}
