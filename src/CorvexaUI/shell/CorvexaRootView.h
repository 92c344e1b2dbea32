#pragma once

#include "core/Cancellation.h"

#include <QWidget>
#include <optional>

class BrowserSignInSheet;
class CorvexaStore;
class NoticeToast;
class QScrollArea;
class QStackedWidget;
class SheetHost;
class VeskWindowBar;
class XeloSystemBrowserAuthenticator;

// The whole content of the window: the window bar over either the signed-in shell (sidebar and
// the page the store names) or the welcome page, with the notice toast and the detail sheet
// floating above. While on screen it loads the account and then watches for updates.
class CorvexaRootView : public QWidget {
    Q_OBJECT

public:
    explicit CorvexaRootView(CorvexaStore& store, QWidget* parent = nullptr);
    ~CorvexaRootView() override;

    [[nodiscard]] VeskWindowBar* windowBar() const { return m_windowBar; }
    [[nodiscard]] QWidget* currentPage() const { return m_page; }
    [[nodiscard]] NoticeToast* toast() const { return m_toast; }
    [[nodiscard]] SheetHost* sheetHost() const { return m_sheetHost; }
    [[nodiscard]] bool showsWelcome() const;
    // Shows a waiting sheet with "Cancel" while this sign-in waits for the browser.
    void followBrowserSignIn(XeloSystemBrowserAuthenticator& authenticator);
    [[nodiscard]] BrowserSignInSheet* browserSignInSheet() const { return m_browserSheet; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    [[nodiscard]] QWidget* makeShell();
    void showSignedInState();
    void showPage();
    void startUpTask();

    CorvexaStore& m_store;
    VeskWindowBar* m_windowBar;
    QStackedWidget* m_content;
    QWidget* m_shell = nullptr;
    QWidget* m_welcome = nullptr;
    QScrollArea* m_pageArea = nullptr;
    QWidget* m_page = nullptr;
    QWidget* m_frame;
    NoticeToast* m_toast;
    SheetHost* m_sheetHost;
    BrowserSignInSheet* m_browserSheet = nullptr;
    std::optional<CancelSource> m_startUpTask;
};
