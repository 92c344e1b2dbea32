#include "design/VeskScrolling.h"

#include "design/KeyboardFocusRing.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QScrollArea>

namespace {

bool isTab(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
}

// The widget that draws the ring for `focus`: a field draws it around the text it hands its
// focus to.
QWidget* ringedControl(QWidget* focus) {
    QWidget* control = focus;
    while (control->parentWidget() && control->parentWidget()->focusProxy() == control)
        control = control->parentWidget();
    return control;
}

// Watches every focus change of the application for the ones that land inside one area.
class KeyboardFocusFollower : public QObject {
public:
    explicit KeyboardFocusFollower(QScrollArea& area)
        : QObject(&area)
        , m_area(area) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if ((type != QEvent::FocusIn && type != QEvent::FocusOut) || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus leaves before it arrives; Tab from a control of the area passes through the
        // area, which then scrolls to the next control itself.
        if (type == QEvent::FocusOut) {
            m_tabWithin = isTab(reason) && holds(widget);
            return false;
        }
        const bool followedByArea = m_tabWithin && isTab(reason);
        m_tabWithin = false;
        if (!followedByArea && holds(widget) && KeyboardFocusRing::isKeyboardFocus(reason)) {
            const int margin = KeyboardFocusRingStyle::viewMargin;
            m_area.ensureWidgetVisible(ringedControl(widget), margin, margin);
        }
        return false;
    }

private:
    [[nodiscard]] bool holds(const QWidget* widget) const {
        const QWidget* content = m_area.widget();
        return content && content->isAncestorOf(widget);
    }

    QScrollArea& m_area;
    bool m_tabWithin = false;
};

} // namespace

void veskHideScrollIndicators(QWidget* widget) {
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    if (!area)
        return;
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void veskKeepKeyboardFocusInView(QScrollArea& area) {
    if (QCoreApplication::instance())
        new KeyboardFocusFollower(area);
}
