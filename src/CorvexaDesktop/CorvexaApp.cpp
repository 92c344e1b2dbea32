/*
 * Builds the process's one window: a frameless top-level widget filled edge to edge by the root
 * view, given resize edges and an opening geometry taken from its screen's available area. The
 * Studio menu is hung on the root view's window bar; its page actions and its sign-out action call
 * into the store. Every one of them is enabled only while the store reports a signed-in user, and
 * that state is followed through the store's change signal.
 */
#include "CorvexaApp.h"

#include "design/WindowChromeStyle.h"
#include "shell/CorvexaRootView.h"
#include "shell/VeskWindowBar.h"
#include "shell/WindowPlacement.h"
#include "shell/WindowResizeEdges.h"
#include "store/CorvexaRuntime.h"
#include "store/CorvexaStore.h"
#include "website/XeloSystemBrowserAuthenticator.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

// m_store is declared before m_window, so it is built first and destroyed last: the root view, a
// child of the window, is gone before the store it holds by reference.
CorvexaApp::CorvexaApp()
    : m_store(CorvexaRuntime::makeStore())
    , m_window(std::make_unique<QWidget>()) {
    CorvexaRootView::prefetchFirstArtwork(*m_store);
    m_window->setWindowTitle(QStringLiteral("Corvexa"));
    // The root view draws its own window bar.
    m_window->setWindowFlag(Qt::FramelessWindowHint);
    auto palette = m_window->palette();
    palette.setColor(QPalette::Window, WindowChromeStyle::windowBackground);
    m_window->setPalette(palette);

    // Parented to the window, so the window owns and deletes the root view.
    auto* root = new CorvexaRootView(*m_store, m_window.get());
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(root);
    // Frameless: the window gets its resize border from us.
    new WindowResizeEdges(*m_window);
    m_window->setGeometry(openingWindowGeometry(m_window->screen()->availableGeometry()));
    buildStudioMenu(*root);
    if (auto* authenticator = XeloSystemBrowserAuthenticator::current())
        root->followBrowserSignIn(*authenticator);
}

CorvexaApp::~CorvexaApp() = default;

void CorvexaApp::show() {
    m_window->show();
}

void CorvexaApp::buildStudioMenu(CorvexaRootView& root) {
    m_studioMenu = new QMenu(tr("Studio"), m_window.get());
    for (const auto page : allCases<CorvexaPage>()) {
        auto* action = m_studioMenu->addAction(title(page));
        action->setObjectName(rawValue(page));
        // The store is the connection's context, so the lambdas are disconnected when the store
        // goes away.
        QObject::connect(action, &QAction::triggered, m_store.get(),
                         [this, page] { m_store->navigate(page); });
    }
    m_studioMenu->addSeparator();
    auto* signOut = m_studioMenu->addAction(tr("Sign out"));
    signOut->setObjectName(QStringLiteral("signOut"));
    QObject::connect(signOut, &QAction::triggered, m_store.get(), [this] { m_store->signOut(); });

    auto* button = root.windowBar()->addMenu(tr("Studio"), m_studioMenu);
    button->setAccessibleName(tr("Studio menu"));
    // With no global menu bar, the menu opens from the keyboard as a menu bar would.
    for (const auto& keys : {QKeySequence(Qt::Key_F10), QKeySequence(Qt::ALT | Qt::Key_S)}) {
        auto* shortcut = new QShortcut(keys, m_window.get());
        QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
    }
    QObject::connect(m_store.get(), &CorvexaStore::isSignedInChanged, this,
                     &CorvexaApp::followSignIn);
    // Called once here so the actions start in the right state before any change signal arrives.
    followSignIn();
}

void CorvexaApp::followSignIn() {
    for (auto* action : m_studioMenu->actions())
        if (!action->isSeparator())
            action->setEnabled(m_store->isSignedIn());
}
