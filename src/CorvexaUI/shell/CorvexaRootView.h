#pragma once

#include "core/Cancellation.h"
#include "store/Models.h"

#include <QPointer>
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
// floating above. From the time it is shown until it is closed (minimizing does not count) it
// loads the account and then watches for updates.
class CorvexaRootView : public QWidget {
    Q_OBJECT

public:
    explicit CorvexaRootView(CorvexaStore& store, QWidget* parent = nullptr);

    // Starts decoding the concept artwork of the page `store` shows first, so that the decode
    // runs while the window is still being built.
    static void prefetchFirstArtwork(const CorvexaStore& store);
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
    // Tab follows the window as it shows, not the order its parts were built in.
    bool focusNextPrevChild(bool next) override;

private:
    // A page in the page area, and where it was scrolled to and the control that had focus
    // when another took its place.
    struct ShownPage {
        CorvexaPage page;
        QWidget* holder;
        QWidget* view;
        int scroll;
        QPointer<QWidget> focus;
    };

    [[nodiscard]] QWidget* makeShell();
    void showSignedInState();
    void showPage();
    [[nodiscard]] ShownPage buildPage(CorvexaPage page);
    void focusInto(const ShownPage& page);
    void setAside(ShownPage page);
    void dropSetAside();
    void startUpTask();

    CorvexaStore& m_store;
    VeskWindowBar* m_windowBar;
    QStackedWidget* m_content;
    QWidget* m_shell = nullptr;
    QWidget* m_welcome = nullptr;
    QScrollArea* m_pageArea = nullptr;
    QWidget* m_page = nullptr;
    std::optional<CorvexaPage> m_shownPage;
    std::optional<bool> m_shownSignedIn;
    // The page replaced in this turn of the event loop, with its scroll position: a page that
    // comes straight back (a background download sets the page and restores it) is this one.
    std::optional<ShownPage> m_setAside;
    QWidget* m_frame;
    NoticeToast* m_toast;
    SheetHost* m_sheetHost;
    BrowserSignInSheet* m_browserSheet = nullptr;
    std::optional<CancelSource> m_startUpTask;
};
