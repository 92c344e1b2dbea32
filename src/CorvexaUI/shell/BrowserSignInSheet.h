#pragma once

#include "design/ModalCover.h"

#include <QPointer>
#include <QWidget>

class VeskButton;
class XeloSystemBrowserAuthenticator;

// While the sign-in waits for the browser, dims the window under a card that says so, a
// dialog to assistive tools; its "Cancel" ends the sign-in as the user's own cancellation. The
// sheet is modal: it holds the keyboard on "Cancel", Escape cancels too, and the window behind
// is out of reach.
class BrowserSignInSheet : public QWidget {
    Q_OBJECT

public:
    BrowserSignInSheet(XeloSystemBrowserAuthenticator& authenticator, QWidget* parent);

    // Covers the parent.
    void place();
    [[nodiscard]] VeskButton* cancelButton() const { return m_cancel; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void follow();
    void takeFocus();
    void giveFocusBack();

    QPointer<XeloSystemBrowserAuthenticator> m_authenticator;
    QWidget* m_card;
    VeskButton* m_cancel = nullptr;
    QPointer<QWidget> m_focusBefore;
    QPointer<ModalCover> m_cover;
};
