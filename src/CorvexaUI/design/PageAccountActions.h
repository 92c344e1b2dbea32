#pragma once

#include <QWidget>

class Avatar;
class CorvexaStore;
class PlainButton;
class StatusDot;

// The trailing end of every page header: a bell that leads to the updates page, marked while
// updates are pending, and the account avatar that opens the account sheet.
class PageAccountActions : public QWidget {
    Q_OBJECT

public:
    explicit PageAccountActions(CorvexaStore& store, QWidget* parent = nullptr);

    [[nodiscard]] PlainButton* bellButton() const { return m_bell; }
    [[nodiscard]] PlainButton* avatarButton() const { return m_avatarButton; }
    // Whether the bell carries its dot.
    [[nodiscard]] bool showsUpdateDot() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] PlainButton* makeBell();
    [[nodiscard]] PlainButton* makeAvatarButton();
    void refreshDot();
    void placeDot();

    CorvexaStore& m_store;
    PlainButton* m_bell = nullptr;
    PlainButton* m_avatarButton = nullptr;
    Avatar* m_avatar = nullptr;
    StatusDot* m_dot = nullptr;
    QWidget* m_rule = nullptr;
};
