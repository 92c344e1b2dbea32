#pragma once

#include "design/AccessibleControl.h"

#include <QPointer>
#include <QWidget>

class CorvexaStore;
class PlainButton;
class QLabel;
class QPropertyAnimation;

// The transient notice line: slides in below the window bar at the trailing edge while the
// store has a notice, and away when it has none. Its close button only hides the notice. Each
// notice is announced to assistive tools, which read the toast as an alert; a word too long for a
// line ends in an ellipsis, and the line then carries the whole notice as its tooltip. While focus
// or the pointer is in the toast, the notice stays. Focus that went into the toast goes back where
// it came from when the toast leaves.
class NoticeToast : public QWidget, public AccessibleControl {
    Q_OBJECT

public:
    explicit NoticeToast(CorvexaStore& store, QWidget* parent);

    // Keeps the toast in its corner of the parent.
    void place();
    [[nodiscard]] QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void follow();
    void showText(const QString& notice);
    void announce();
    void noteFocusFrom(QWidget* old, QWidget* now);
    void giveFocusBack();
    void holdWhileInUse();
    [[nodiscard]] double lineWidth() const;
    void slide(QPoint from, QPoint to, bool fadingIn);
    void castShadow();
    [[nodiscard]] QPoint restingPosition() const;

    CorvexaStore& m_store;
    QLabel* m_text;
    QWidget* m_icon = nullptr;
    PlainButton* m_close = nullptr;
    QString m_notice;
    // Where focus was before it went into the toast.
    QPointer<QWidget> m_focusBefore;
    QPropertyAnimation* m_slide;
    bool m_fadingIn = true;
    bool m_pointerInside = false;
};
