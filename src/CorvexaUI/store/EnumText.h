#pragma once

#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

// Each text-valued enumeration specialises this with its cases in declaration order.
template <typename E>
struct EnumText;

template <typename E>
[[nodiscard]] QString rawValue(E value) {
    for (const auto& [candidate, text] : EnumText<E>::entries)
        if (candidate == value)
            return QString::fromUtf8(text);
    return {};
}

// Exact, case-sensitive match against the raw values; none for any other text.
template <typename E>
[[nodiscard]] std::optional<E> fromRawValue(const QString& text) {
    for (const auto& [candidate, raw] : EnumText<E>::entries)
        if (text == QString::fromUtf8(raw))
            return candidate;
    return std::nullopt;
}

template <typename E>
[[nodiscard]] std::vector<E> allCases() {
    std::vector<E> cases;
    for (const auto& entry : EnumText<E>::entries)
        cases.push_back(entry.first);
    return cases;
}
