#include "design/ModalCover.h"

#include "design/AccessibleControl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QList>

namespace {

QList<const ModalCover*>& upCovers() {
    static QList<const ModalCover*> covers;
    return covers;
}

// Set while the factory below asks for the face a widget has when nothing covers it.
bool askingUncovered = false;

// A covered widget as assistive tools read it: what it is, but not showing and inert.
class CoveredAccessible : public QAccessibleWidget {
public:
    CoveredAccessible(QWidget* widget, const QAccessibleInterface& uncovered)
        : QAccessibleWidget(widget, uncovered.role())
        , m_name(uncovered.text(QAccessible::Name))
        , m_description(uncovered.text(QAccessible::Description))
        , m_state(uncovered.state()) {
        m_state.invisible = true;
        m_state.focusable = false;
        m_state.focused = false;
    }

    [[nodiscard]] QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name)
            return m_name;
        if (kind == QAccessible::Description)
            return m_description;
        return QAccessibleWidget::text(kind);
    }
    [[nodiscard]] QAccessible::State state() const override { return m_state; }
    [[nodiscard]] QStringList actionNames() const override { return {}; }
    void doAction(const QString&) override {}

private:
    QString m_name;
    QString m_description;
    QAccessible::State m_state;
};

// Consulted before the toolkit's own factories while a sheet is up. A covered widget's face is
// built from the one it has uncovered, which goes again so that the cache holds one face.
QAccessibleInterface* coveredFactory(const QString&, QObject* object) {
    if (askingUncovered || !object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (!ModalCover::covers(widget))
        return nullptr;
    askingUncovered = true;
    QAccessibleInterface* uncovered = QAccessible::queryAccessibleInterface(widget);
    askingUncovered = false;
    // None for a widget on its way out.
    if (!uncovered)
        return nullptr;
    auto* covered = new CoveredAccessible(widget, *uncovered);
    dropAccessibleInterface(uncovered);
    return covered;
}

// The widget under `parent` that holds `widget` or is it; null when `parent` holds neither.
const QWidget* partOf(const QWidget* widget, const QWidget* parent) {
    while (widget && widget->parentWidget() != parent)
        widget = widget->parentWidget();
    return widget;
}

} // namespace

ModalCover::ModalCover(QWidget& sheet)
    : QObject(&sheet)
    , m_sheet(&sheet)
    , m_window(sheet.parentWidget()) {
    // Asked before any factory installed since, so that covered widgets of every kind are its.
    QAccessible::removeFactory(coveredFactory);
    QAccessible::installFactory(coveredFactory);
    upCovers().append(this);
    if (!m_window)
        return;
    // The window's widgets take their faces along when it goes; nothing is given back then.
    QObject::connect(m_window, &QObject::destroyed, this, [this] { m_window = nullptr; });
    // A part that moves above or below the sheet comes into reach or goes out of it.
    for (QObject* child : m_window->children())
        child->installEventFilter(this);
    refreshAll();
}

ModalCover::~ModalCover() {
    upCovers().removeAll(this);
    if (m_window)
        refreshAll();
}

bool ModalCover::covers(const QWidget* widget) {
    for (const ModalCover* cover : upCovers())
        if (cover->coversHere(widget))
            return true;
    return false;
}

bool ModalCover::coversHere(const QWidget* widget) const {
    if (!m_window)
        return false;
    const QWidget* part = partOf(widget, m_window);
    if (!part || part == m_sheet)
        return false;
    const QObjectList& stack = m_window->children();
    return stack.indexOf(part) < stack.indexOf(m_sheet);
}

bool ModalCover::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ZOrderChange && watched->isWidgetType()) {
        if (watched == m_sheet)
            refreshAll();
        else
            refresh(*static_cast<QWidget*>(watched));
    }
    return false;
}

void ModalCover::refreshAll() {
    for (QObject* child : m_window->children())
        if (child && child->isWidgetType() && child != m_sheet)
            refresh(*static_cast<QWidget*>(child));
}

void ModalCover::refresh(QWidget& part) {
    QList<QWidget*> widgets = part.findChildren<QWidget*>();
    widgets.prepend(&part);
    bool changed = false;
    for (QWidget* widget : widgets) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        if (face && (dynamic_cast<CoveredAccessible*>(face) != nullptr) != covers(widget)) {
            dropAccessibleInterface(face);
            changed = true;
        }
    }
    if (!changed)
        return;
    // Tools that keep their own copy of the tree hear that the part went or came back.
    QAccessibleEvent event(&part,
                           covers(&part) ? QAccessible::ObjectHide : QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}
