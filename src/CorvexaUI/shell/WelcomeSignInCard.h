#pragma once

#include <QWidget>

class CorvexaStore;
class ShrinkingLabel;
class VeskButton;
class VeskLink;

// The welcome page's sign-in card: the button that starts the browser sign-in, a link to the
// website's store and a second way in for returning users. Takes the width it is given.
class WelcomeSignInCard : public QWidget {
    Q_OBJECT

public:
    explicit WelcomeSignInCard(CorvexaStore& store, QWidget* parent = nullptr);

    [[nodiscard]] ShrinkingLabel* title() const { return m_title; }
    [[nodiscard]] VeskButton* signInButton() const { return m_signIn; }
    [[nodiscard]] VeskLink* storeLink() const { return m_storeLink; }
    [[nodiscard]] VeskLink* returnLink() const { return m_returnLink; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    [[nodiscard]] QLayout* makeSignInSection();
    [[nodiscard]] QLayout* makeLinkSection();
    void refreshConnecting();

    CorvexaStore& m_store;
    ShrinkingLabel* m_title = nullptr;
    VeskButton* m_signIn = nullptr;
    VeskLink* m_storeLink = nullptr;
    VeskLink* m_returnLink = nullptr;
};
