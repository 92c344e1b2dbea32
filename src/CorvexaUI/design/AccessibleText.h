#pragma once

#include <QString>

// What assistive tools read for a control that acts on one thing among like ones, where the
// visible title repeats from card to card: "Details, Tessaline". The title alone without a
// subject.
[[nodiscard]] QString accessibleNameFor(const QString& title, const QString& subject);

// In words, the pending updates that a badge or a dot only pictures; empty with none.
[[nodiscard]] QString updatesReadyText(int count);
