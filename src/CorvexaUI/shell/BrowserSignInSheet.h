#pragma once

#include <QPointer>
#include <QWidget>

class XeloSystemBrowserAuthenticator;

// While the sign-in waits for the browser, dims the window under a card that says so; its
// "Cancel" ends the sign-in as the user's own cancellation.
class BrowserSignInSheet : public QWidget {
    Q_OBJECT

public:
    BrowserSignInSheet(XeloSystemBrowserAuthenticator& authenticator, QWidget* parent);

    // Covers the parent.
    void place();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QPointer<XeloSystemBrowserAuthenticator> m_authenticator;
    QWidget* m_card;
};
