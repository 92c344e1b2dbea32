#pragma once

// moc cannot parse the standard library's concepts that the coroutine headers pull in.
#ifndef Q_MOC_RUN
#include "MemoryCredentialStore.h"
#include "TaskProbe.h"
#endif
#include "StoreHarness.h"
#include "design/PlainButton.h"
#include "design/SpectrumSwitch.h"
#include "design/VeskButton.h"
#include "design/VeskLink.h"
#include "pages/library/ProductFilterControl.h"
#include "pages/library/SearchField.h"
#include "pages/updates/FormatSelector.h"
#include "shell/CorvexaRootView.h"
#include "shell/SidebarRow.h"
#include "shell/VeskWindowBar.h"
#include "shell/WindowMenuButton.h"
#include "store/CorvexaStore.h"
#include "website/SignInCallbackChannel.h"
#include "website/XeloSystemBrowserAuthenticator.h"
#include "website/XeloWordPressService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>
#include <optional>

// Whether the design's focus ring shows on the control that has focus as `focus`; none for a
// control that draws no such ring. A field's text takes focus for the field that draws it.
inline std::optional<bool> ringShows(const QWidget* focus) {
    if (!focus)
        return std::nullopt;
    if (const auto* field = qobject_cast<const SearchField*>(focus->parentWidget());
        field && field->focusProxy() == focus)
        return field->showsFocusRing();
    if (const auto* button = qobject_cast<const VeskButton*>(focus))
        return button->showsFocusRing();
    if (const auto* link = qobject_cast<const VeskLink*>(focus))
        return link->showsFocusRing();
    if (const auto* plain = qobject_cast<const PlainButton*>(focus))
        return plain->showsFocusRing();
    if (const auto* row = qobject_cast<const SidebarRow*>(focus))
        return row->showsFocusRing();
    if (const auto* segment = qobject_cast<const ProductFilterSegment*>(focus))
        return segment->showsFocusRing();
    if (const auto* chip = qobject_cast<const FormatChip*>(focus))
        return chip->showsFocusRing();
    if (const auto* toggle = qobject_cast<const SpectrumSwitch*>(focus))
        return toggle->showsFocusRing();
    if (const auto* menu = qobject_cast<const WindowMenuButton*>(focus))
        return menu->showsFocusRing();
    return std::nullopt;
}

// Whether `widget` draws its keyboard focus ring now; false for widgets that draw none.
inline bool showsRing(const QWidget* widget) {
    return ringShows(widget).value_or(false);
}

// The root view as the window's whole content, active as the user's window would be; with
// `WindowMenu::studio`, carrying the menu the program adds to the window bar once it is built.
struct ActiveRoot {
    enum class WindowMenu { none, studio };

    explicit ActiveRoot(CorvexaStore& store, WindowMenu menu = WindowMenu::none)
        : root(store) {
        if (menu == WindowMenu::studio)
            root.windowBar()
                ->addMenu(QStringLiteral("Studio"), new QMenu(&root))
                ->setAccessibleName(QStringLiteral("Studio menu"));
        root.resize(1440, 930);
        root.show();
        root.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&root));
        runPendingTasks();
    }

    // Clicks through the window, as the pointer does.
    void click(QWidget* target) {
        QTest::mouseClick(root.windowHandle(), Qt::LeftButton, {},
                          target->mapTo(&root, target->rect().center()));
        runPendingTasks();
    }
    // Presses `key` where focus is, as the keyboard does.
    void key(Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &root, key);
        runPendingTasks();
    }
    template <typename Page>
    [[nodiscard]] Page* page() const {
        return qobject_cast<Page*>(root.currentPage());
    }

    CorvexaRootView root;
};

// The shown button of `parent` that reads out `name`.
inline QAbstractButton* buttonNamed(const QWidget* parent, const QString& name) {
    for (auto* button : parent->findChildren<QAbstractButton*>())
        if (button->isVisible() && (button->accessibleName() == name || button->text() == name))
            return button;
    return nullptr;
}

// The account's two products, each with an update waiting.
inline QList<CorvexaProduct> twoProductsBehind() {
    return {fakeProduct(QStringLiteral("tape"), QStringLiteral("1.0"), QStringLiteral("1.1")),
            fakeProduct(QStringLiteral("q0"), QStringLiteral("1.0"), QStringLiteral("1.2"))};
}

// A signed-in website-mode store holding `twoProductsBehind()` and `news`.
inline std::unique_ptr<StoreHarness> signedInStore(std::optional<QList<XeloNewsArticle>> news) {
    auto harness = std::make_unique<StoreHarness>(CorvexaIntegrationMode::website, true);
    harness->service->immediateSnapshot = fakeSnapshot(twoProductsBehind(), std::move(news));
    TaskProbe<void> load([&] { return harness->store->load(); });
    return harness;
}

// A signed-out window whose sign-in goes through the system browser; `opened` records the
// pages handed to the browser.
struct BrowserSignInWindow {
    BrowserSignInWindow()
        : authenticator(std::make_shared<XeloSystemBrowserAuthenticator>(
              std::make_shared<SignInCallbackChannel>(runtime.filePath(QStringLiteral("signin"))),
              [this](const QUrl& url) { return opened << url, true; }, [] { return true; }))
        , harness(std::make_shared<XeloWordPressService>(
                      XeloWebsiteConfiguration(QStringLiteral("https://site.example")),
                      authenticator, std::make_shared<MemoryCredentialStore>()),
                  false)
        , shown(*harness.store) {
        shown.root.followBrowserSignIn(*authenticator);
    }

    QTemporaryDir runtime;
    QList<QUrl> opened;
    std::shared_ptr<XeloSystemBrowserAuthenticator> authenticator;
    StoreHarness harness;
    ActiveRoot shown;
};
