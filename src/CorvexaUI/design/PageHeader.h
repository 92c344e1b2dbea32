#pragma once

#include <QString>

class CorvexaStore;
class QWidget;

// The row a page opens with: its title and subtitle on the leading side, the bell and the
// avatar on the trailing side, both hung from the top; `spacing` between the row's items.
[[nodiscard]] QWidget* pageHeader(CorvexaStore& store, const QString& title,
                                  const QString& subtitle, double spacing);
