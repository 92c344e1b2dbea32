#include "shell/CorvexaRootView.h"

#include "core/TaskLauncher.h"
#include "design/ConceptArtworkRegion.h"
#include "design/EnterPressesButtons.h"
#include "design/FocusReturn.h"
#include "design/StudioBackdrop.h"
#include "design/TabChain.h"
#include "design/VeskGradient.h"
#include "design/VeskResources.h"
#include "design/VeskScrolling.h"
#include "design/VeskTheme.h"
#include "design/VeskTypography.h"
#include "design/WindowChromeStyle.h"
#include "pages/library/ProductLibraryPage.h"
#include "pages/news/NewsPage.h"
#include "pages/overview/OverviewModel.h"
#include "pages/overview/OverviewPage.h"
#include "pages/settings/SettingsPage.h"
#include "pages/updates/UpdatesPage.h"
#include "shell/BrowserSignInSheet.h"
#include "shell/NoticeToast.h"
#include "shell/SheetHost.h"
#include "shell/VeskSidebar.h"
#include "shell/VeskWindowBar.h"
#include "shell/WelcomePage.h"
#include "store/CorvexaStore.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace Style = WindowChromeStyle;

namespace {
// The window's rounded metal edge, drawn over everything and taking no clicks.
class WindowFrame : public QWidget {
public:
    explicit WindowFrame(QWidget* parent)
        : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal half = Style::frameLineWidth / 2;
        const QRectF edge = QRectF(rect()).adjusted(half, half, -half, -half);
        painter.setPen(
            QPen(VeskGradient::diagonal(VeskTheme::metal, rect()), Style::frameLineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(edge, Style::frameRadius, Style::frameRadius);
    }
};

// The 1-point rule between the sidebar and the page area.
class VerticalRule : public QWidget {
public:
    explicit VerticalRule(QWidget* parent)
        : QWidget(parent) {
        setFixedWidth(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(),
                                VeskGradient::withOpacity(VeskTheme::border, Style::ruleOpacity));
    }
};

QWidget* makePage(CorvexaStore& store, CorvexaPage page) {
    switch (page) {
    case CorvexaPage::overview:
        return new OverviewPage(store);
    case CorvexaPage::products:
        return new ProductLibraryPage(store);
    case CorvexaPage::updates:
        return new UpdatesPage(store);
    case CorvexaPage::news:
        return new NewsPage(store);
    case CorvexaPage::settings:
        // Entering settings starts at its first tab; only a page set aside and put back within
        // one turn (a background download) keeps the tab the user chose.
        return new SettingsPage(store, SettingsTab::preferences);
    }
    return new QWidget;
}
} // namespace

CorvexaRootView::CorvexaRootView(CorvexaStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_windowBar(new VeskWindowBar(store, this))
    , m_content(new QStackedWidget(this))
    , m_frame(new WindowFrame(this))
    , m_toast(new NoticeToast(store, this))
    , m_sheetHost(new SheetHost(store, this)) {
    setMinimumSize(Style::minimumWindow);
    if (auto* application = QCoreApplication::instance())
        enterPressesButtons(*application);
    veskText(this, Style::defaultTextSize, QFont::Normal, VeskTheme::text);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_windowBar);
    column->addWidget(m_content, 1);

    QObject::connect(&m_store, &CorvexaStore::isSignedInChanged, this,
                     &CorvexaRootView::showSignedInState);
    QObject::connect(&m_store, &CorvexaStore::pageChanged, this, &CorvexaRootView::showPage);
    showSignedInState();
}

void CorvexaRootView::prefetchFirstArtwork(const CorvexaStore& store) {
    auto& resources = VeskResources::shared();
    if (!store.isSignedIn()) {
        for (const auto kind :
             {XeloPluginArtwork::magnatrel, XeloPluginArtwork::qx12, XeloPluginArtwork::glowmere})
            resources.prefetch(ConceptArtworkRegion::welcome(kind).imageName());
        return;
    }
    if (store.page() != CorvexaPage::overview)
        return;
    // The overview's one picture is its featured product's.
    const auto featured = OverviewModel::featuredProduct(store.filteredProducts());
    if (featured && featured->artwork != XeloPluginArtwork::generic)
        resources.prefetch(ConceptArtworkRegion::product(featured->artwork).imageName());
}

CorvexaRootView::~CorvexaRootView() {
    if (m_startUpTask)
        m_startUpTask->cancel();
}

bool CorvexaRootView::showsWelcome() const {
    return m_welcome && m_content->currentWidget() == m_welcome;
}

void CorvexaRootView::followBrowserSignIn(XeloSystemBrowserAuthenticator& authenticator) {
    delete m_browserSheet;
    m_browserSheet = new BrowserSignInSheet(authenticator, this);
    m_browserSheet->place();
}

QWidget* CorvexaRootView::makeShell() {
    auto* shell = new QWidget;
    auto* row = new QHBoxLayout(shell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new VeskSidebar(m_store));
    row->addWidget(new VerticalRule(shell));

    m_pageArea = new QScrollArea(shell);
    m_pageArea->setFrameShape(QFrame::NoFrame);
    m_pageArea->setWidgetResizable(true);
    // The page scrolls with the wheel and follows focus inside it; the area itself is no stop.
    m_pageArea->setFocusPolicy(Qt::NoFocus);
    m_pageArea->viewport()->setAutoFillBackground(false);
    veskHideScrollIndicators(m_pageArea);
    veskKeepKeyboardFocusInView(*m_pageArea);
    row->addWidget(m_pageArea, 1);
    return shell;
}

void CorvexaRootView::showSignedInState() {
    const bool signedIn = m_store.isSignedIn();
    if (m_shownSignedIn == signedIn)
        return;
    m_shownSignedIn = signedIn;
    if (signedIn) {
        if (!m_shell) {
            m_shell = makeShell();
            m_content->addWidget(m_shell);
        }
        // A new sign-in starts on a fresh page, even the one shown before signing out.
        m_shownPage.reset();
        dropSetAside();
        showPage();
        m_content->setCurrentWidget(m_shell);
    } else {
        if (!m_welcome) {
            m_welcome = new WelcomePage(m_store);
            m_content->addWidget(m_welcome);
        }
        m_content->setCurrentWidget(m_welcome);
    }
}

void CorvexaRootView::showPage() {
    const auto page = m_store.page();
    // Choosing the page already shown changes nothing: the user keeps their place on it.
    if (!m_pageArea || m_shownSignedIn != true || m_shownPage == page)
        return;
    // The scroll area stays; only the page inside it is replaced.
    auto* scroll = m_pageArea->verticalScrollBar();
    // Focus in the page that goes would move on along the window's tab chain; the page area
    // keeps it until the new page is in place.
    QPointer<QWidget> focus = QApplication::focusWidget();
    if (m_pageArea->widget() && m_pageArea->widget()->isAncestorOf(focus))
        m_pageArea->setFocus(Qt::OtherFocusReason);
    else
        focus = nullptr;
    std::optional<ShownPage> previous;
    if (m_shownPage)
        previous =
            ShownPage{*m_shownPage, m_pageArea->takeWidget(), m_page, scroll->value(), focus};
    ShownPage next{};
    if (m_setAside && m_setAside->page == page) {
        next = *m_setAside;
        m_setAside.reset();
    } else {
        next = buildPage(page);
    }
    if (previous)
        setAside(*previous);
    m_pageArea->setWidget(next.holder);
    next.holder->setAutoFillBackground(false);
    m_page = next.view;
    m_shownPage = page;
    if (m_pageArea->hasFocus())
        focusInto(next);
    // Once focus is in: a page put back within the turn shows exactly where it was, even when
    // the wheel had taken its focused control out of view.
    scroll->setValue(next.scroll);
}

// A page put back within the turn gets back the focus it had; any other starts at its first
// stop, where a screen reader names the place and Tab goes on through the page.
void CorvexaRootView::focusInto(const ShownPage& page) {
    if (!focusIfShown(page.focus))
        focusIfShown(TabChain::step(*page.holder, nullptr, true));
}

CorvexaRootView::ShownPage CorvexaRootView::buildPage(CorvexaPage page) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(Style::pageInset, Style::pageInset, Style::pageInset,
                               Style::pageInset);
    column->setSpacing(0);
    auto* view = makePage(m_store, page);
    column->addWidget(view);
    column->addStretch();
    return {page, holder, view, 0, nullptr};
}

void CorvexaRootView::setAside(ShownPage page) {
    dropSetAside();
    page.holder->hide();
    page.holder->setParent(this);
    m_setAside = page;
    // Once this turn of the event loop is over the replaced page is gone for good.
    QTimer::singleShot(0, this, &CorvexaRootView::dropSetAside);
}

void CorvexaRootView::dropSetAside() {
    if (m_setAside)
        delete m_setAside->holder;
    m_setAside.reset();
}

void CorvexaRootView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintStudioBackdrop(painter, QRectF(rect()));
}

void CorvexaRootView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_frame->setGeometry(rect());
    m_frame->raise();
    m_toast->place();
    m_sheetHost->place();
    if (m_browserSheet)
        m_browserSheet->place();
}

void CorvexaRootView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startUpTask();
}

void CorvexaRootView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Minimizing the window (or the desktop hiding it) hides its widgets with spontaneous
    // events; only closing or hiding the window itself takes the view off screen.
    if (event->spontaneous())
        return;
    if (m_startUpTask)
        m_startUpTask->cancel();
    m_startUpTask.reset();
}

bool CorvexaRootView::focusNextPrevChild(bool next) {
    QWidget* target = TabChain::step(*this, focusWidget(), next);
    if (!target)
        return QWidget::focusNextPrevChild(next);
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void CorvexaRootView::startUpTask() {
    if (m_startUpTask)
        return;
    m_startUpTask.emplace();
    const auto token = m_startUpTask->token();
    QPointer<CorvexaStore> store(&m_store);
    startLater(this, [store, token]() -> QCoro::Task<void> {
        if (!store || token.isCancelled())
            co_return;
        co_await store->load();
        if (!store || token.isCancelled())
            co_return;
        co_await store->monitorUpdates(token);
    });
}
