#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// Keeps focus with a group of controls when the focused one hides, on its own or with the block
// around it. Qt would pass focus to whatever follows in the window's tab chain, often a control
// of another card. Here it goes to the next member still shown, else the nearest earlier one,
// else to the fallback. Without a fallback, the members' parent holds focus while none of them
// shows and gives it to the first member that shows again.
class FocusHandoff : public QObject {
    Q_OBJECT

public:
    FocusHandoff(const QList<QWidget*>& members, QWidget* fallback, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void memberHides(QWidget* member);
    void memberShows(QWidget* member);
    [[nodiscard]] QWidget* successorOf(QWidget* member) const;
    [[nodiscard]] QWidget* holder() const;

    QList<QPointer<QWidget>> m_members;
    QPointer<QWidget> m_fallback;
};
