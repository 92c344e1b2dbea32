#pragma once

#include <QString>
#include <compare>

// Orders version texts from the left: a run of decimal digits compares as the number it
// spells (of any length), every other character by its code; a text that runs out first
// orders first. "1.10" orders after "1.9".
[[nodiscard]] std::strong_ordering compareVersionsNumerically(const QString& lhs,
                                                              const QString& rhs);
