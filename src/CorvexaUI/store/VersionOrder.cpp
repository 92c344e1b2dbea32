/*
 * Compares version texts by walking both from the left. Matching digit runs are compared as
 * numbers by their stripped lengths and then their digits, and other characters are compared by
 * code unit.
 */
#include "store/VersionOrder.h"

namespace {
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

qsizetype digitRunEnd(const QString& text, qsizetype from) {
    while (from < text.size() && isDigit(text[from]))
        ++from;
    return from;
}

// Compares two digit runs by value without converting them to machine integers.
std::strong_ordering compareDigitRuns(QStringView lhs, QStringView rhs) {
    auto stripZeros = [](QStringView run) {
        qsizetype first = 0;
        // Stops one short, so an all-zero run like "000" keeps one digit and becomes "0".
        while (first + 1 < run.size() && run[first] == u'0')
            ++first;
        return run.mid(first);
    };
    lhs = stripZeros(lhs);
    rhs = stripZeros(rhs);
    // A longer stripped run is a larger number: "0012" against "9" becomes "12" against "9", and 2
    // > 1 gives greater.
    if (lhs.size() != rhs.size())
        return lhs.size() <=> rhs.size();
    const int order = lhs.compare(rhs);
    return order <=> 0;
}
} // namespace

std::strong_ordering compareVersionsNumerically(const QString& lhs, const QString& rhs) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < lhs.size() && j < rhs.size()) {
        if (isDigit(lhs[i]) && isDigit(rhs[j])) {
            const auto lhsEnd = digitRunEnd(lhs, i);
            const auto rhsEnd = digitRunEnd(rhs, j);
            const auto order = compareDigitRuns(QStringView(lhs).mid(i, lhsEnd - i),
                                                QStringView(rhs).mid(j, rhsEnd - j));
            // Runs equal in value go on, so "1.01" equals "1.1".
            if (order != std::strong_ordering::equal)
                return order;
            i = lhsEnd;
            j = rhsEnd;
            continue;
        }
        // Reached when at least one side is not a digit: "1a" against "12" compares 'a' with '2'.
        if (lhs[i] != rhs[j])
            return lhs[i].unicode() <=> rhs[j].unicode();
        ++i;
        ++j;
    }
    const bool lhsDone = i >= lhs.size();
    const bool rhsDone = j >= rhs.size();
    if (lhsDone && rhsDone)
        return std::strong_ordering::equal;
    // "1.2" against "1.2.1": the left runs out first and orders first.
    return lhsDone ? std::strong_ordering::less : std::strong_ordering::greater;
}
