#include "design/VeskScrolling.h"

#include <QAbstractScrollArea>

void veskHideScrollIndicators(QWidget* widget) {
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    if (!area)
        return;
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}
