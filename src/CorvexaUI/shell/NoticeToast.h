#pragma once

#include <QWidget>

class CorvexaStore;
class QLabel;
class QPropertyAnimation;

// The transient notice line: slides in below the window bar at the trailing edge while the
// store has a notice, and away when it has none. Its close button only hides the notice.
class NoticeToast : public QWidget {
    Q_OBJECT

public:
    explicit NoticeToast(CorvexaStore& store, QWidget* parent);

    // Keeps the toast in its corner of the parent.
    void place();
    [[nodiscard]] QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void slide(QPoint from, QPoint to, bool fadingIn);
    void castShadow();
    [[nodiscard]] QPoint restingPosition() const;

    CorvexaStore& m_store;
    QLabel* m_text;
    QPropertyAnimation* m_slide;
    bool m_fadingIn = true;
};
