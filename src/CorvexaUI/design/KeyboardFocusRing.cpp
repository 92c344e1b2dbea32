#include "design/KeyboardFocusRing.h"

#include "design/VeskShapes.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {

// Watches every input event of the application and keeps whether the latest press came from
// the keyboard or from a pointer.
class LastInput : public QObject {
    Q_OBJECT

public:
    explicit LastInput(QCoreApplication& application)
        : QObject(&application) {
        application.installEventFilter(this);
    }

    // Until the first pointer press, focus can only have moved by the keyboard or by the program.
    bool wasKeyboard = true;

Q_SIGNALS:
    void pointerPressed();

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            wasKeyboard = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            wasKeyboard = false;
            Q_EMIT pointerPressed();
            break;
        default:
            break;
        }
        return false;
    }
};

QPointer<LastInput>& lastInput() {
    static QPointer<LastInput> watcher;
    return watcher;
}

bool movesFocus(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool lastInputWasKeyboard() {
    const auto& watcher = lastInput();
    return !watcher || watcher->wasKeyboard;
}

} // namespace

KeyboardFocusRing::KeyboardFocusRing(QWidget& owner)
    : KeyboardFocusRing(owner, owner) {}

KeyboardFocusRing::KeyboardFocusRing(QWidget& owner, QWidget& canvas)
    : m_owner(owner)
    , m_canvas(canvas) {
    // Controls exist before the user touches anything, so the watch starts in time.
    auto& watcher = lastInput();
    if (!watcher && QCoreApplication::instance())
        watcher = new LastInput(*QCoreApplication::instance());
    // A pointer press anywhere hides the ring, also where it leaves focus where it was.
    if (watcher)
        QObject::connect(watcher, &LastInput::pointerPressed, this, &KeyboardFocusRing::hide);
    owner.installEventFilter(this);
}

bool KeyboardFocusRing::isKeyboardFocus(Qt::FocusReason reason) {
    const bool pointerOrWindow =
        reason == Qt::MouseFocusReason || reason == Qt::ActiveWindowFocusReason;
    return !pointerOrWindow && lastInputWasKeyboard();
}

void KeyboardFocusRing::hide() {
    if (!m_shows)
        return;
    m_shows = false;
    m_canvas.update();
}

bool KeyboardFocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_owner)
        return false;
    if (event->type() == QEvent::FocusIn) {
        m_shows = isKeyboardFocus(static_cast<QFocusEvent*>(event)->reason());
        m_canvas.update();
    } else if (event->type() == QEvent::FocusOut) {
        m_shows = false;
        m_canvas.update();
    } else if (event->type() == QEvent::KeyPress && !m_shows && m_owner.hasFocus() &&
               movesFocus(*static_cast<QKeyEvent*>(event))) {
        // Where Tab has nowhere else to go (a sheet's one control) focus stays and sends no
        // event; the keyboard still asked where it is. Focus that moves on hides the ring again.
        m_shows = true;
        m_canvas.update();
    }
    return false;
}

void KeyboardFocusRing::paint(QPainter& painter, const QRectF& rect, double radius) const {
    if (!m_shows)
        return;
    painter.save();
    painter.setOpacity(1);
    painter.setRenderHint(QPainter::Antialiasing);
    VeskShapes::strokeRoundedRectInside(painter, rect, radius, KeyboardFocusRingStyle::color,
                                        KeyboardFocusRingStyle::width);
    painter.restore();
}

#include "KeyboardFocusRing.moc"
