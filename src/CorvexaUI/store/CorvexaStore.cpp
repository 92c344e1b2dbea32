/*
 * Implements the store's setters, derived product lists, stored preferences, timed notices, forced
 * sign-out and website pages. Every setter goes through assign, which emits the change signal even
 * when the value is equal. A notice's expiry runs as a coroutine whose CancelSource sits in
 * m_noticeTask; sign-in, download and install hold theirs in m_operationTask. Generation counters
 * let late results from a cancelled sign-in or download see that they are stale. Coroutines reach
 * the store only through a QPointer, so one that finishes after the store is destroyed skips its
 * update.
 */
#include "store/CorvexaStore.h"

#include "core/ErrorText.h"
#include "core/TaskLauncher.h"
#include "store/BuiltInWebsite.h"
#include "website/XeloWebsiteError.h"

#include <QPointer>

using namespace std::chrono_literals;

namespace {
// The header's comments also say 4 seconds; change them together.
constexpr auto kNoticeDuration = 4s;

bool passesFilter(const CorvexaProduct& product, XeloProductFilter filter) {
    switch (filter) {
    case XeloProductFilter::all:
        return true;
    case XeloProductFilter::installed:
        return product.isInstalled();
    case XeloProductFilter::updates:
        return product.hasUpdate();
    }
    // Reached only for a value outside the three cases, which then passes.
    return true;
}

// An empty search matches every product; otherwise a case-insensitive substring of the name or the
// tagline is enough, e.g. "verb" matches the name "Reverb".
bool matchesSearch(const CorvexaProduct& product, const QString& search) {
    return search.isEmpty() || product.name.contains(search, Qt::CaseInsensitive) ||
           product.tagline.contains(search, Qt::CaseInsensitive);
}
} // namespace

CorvexaStore::CorvexaStore(std::shared_ptr<CorvexaServicing> service, bool startSignedIn,
                           std::shared_ptr<UserDefaults> defaults, CorvexaPlatform platform,
                           QObject* parent)
    : QObject(parent)
    , m_isSignedIn(startSignedIn)
    , m_integrationMode(service->integrationMode())
    , m_service(std::move(service))
    , m_defaults(std::move(defaults))
    , m_platform(std::move(platform)) {
    // Only a demo seeds its data here; other modes start empty until load or a sign-in applies a
    // snapshot.
    const bool demo = m_integrationMode == CorvexaIntegrationMode::demo;
    if (demo) {
        m_account = CorvexaAccount::demo;
        m_products = CorvexaProduct::demoProducts();
        m_news = XeloNewsArticle::samples();
    }
    // An empty product list leaves the selected ID empty.
    if (!m_products.isEmpty())
        m_selectedProductID = m_products.constFirst().id;
    // A missing or unreadable stored value gives default preferences.
    m_preferences = readPreferences(*m_defaults);
    // Outside demo the card starts idle at 0 progress, replacing the member defaults of ready and
    // 1.0, which a demo keeps.
    if (!demo) {
        setInstallPhase(XeloInstallPhase::idle());
        setDownloadProgress(0);
    }
}

CorvexaStore::~CorvexaStore() {
    // The tasks find the store gone and stop; cancelling ends their waits now.
    if (m_operationTask)
        m_operationTask->cancel();
    if (m_noticeTask)
        m_noticeTask->cancel();
}

void CorvexaStore::setPage(CorvexaPage page) {
    assign(m_page, page, &CorvexaStore::pageChanged);
}

void CorvexaStore::setSearch(const QString& search) {
    assign(m_search, search, &CorvexaStore::searchChanged);
}

void CorvexaStore::setFilter(XeloProductFilter filter) {
    assign(m_filter, filter, &CorvexaStore::filterChanged);
}

void CorvexaStore::setPreferences(const CorvexaPreferences& preferences) {
    assign(m_preferences, preferences, &CorvexaStore::preferencesChanged);
    savePreferences();
}

void CorvexaStore::editPreferences(const std::function<void(CorvexaPreferences&)>& edit) {
    // Edits a copy, so any number of changed fields costs one signal and one save.
    auto preferences = m_preferences;
    edit(preferences);
    setPreferences(preferences);
}

void CorvexaStore::setSheet(const std::optional<CorvexaSheet>& sheet) {
    assign(m_sheet, sheet, &CorvexaStore::sheetChanged);
}

void CorvexaStore::dismissNotification() {
    setNotification(std::nullopt);
}

CorvexaPreferences CorvexaStore::readPreferences(const UserDefaults& defaults) {
    const auto stored = defaults.value(QString::fromLatin1(kPreferencesKey));
    // A missing or non-byte-array value, or bytes that fail to decode, gives default preferences
    // rather than an error.
    if (!stored || stored->typeId() != QMetaType::QByteArray)
        return {};
    return CorvexaPreferences::decoded(stored->toByteArray()).value_or(CorvexaPreferences());
}

void CorvexaStore::savePreferences() {
    m_defaults->setValue(QString::fromLatin1(kPreferencesKey), m_preferences.encoded());
}

std::optional<CorvexaProduct> CorvexaStore::selectedProduct() const {
    // When the selected ID matches no product, e.g. after the products change, this falls back to
    // the first one without changing m_selectedProductID.
    if (auto selected = product(m_selectedProductID))
        return selected;
    if (m_products.isEmpty())
        return std::nullopt;
    return m_products.constFirst();
}

QList<CorvexaProduct> CorvexaStore::queuedProducts() const {
    QList<CorvexaProduct> queued;
    // Leaves out the selected product even when it has an update.
    for (const auto& candidate : m_products)
        if (candidate.hasUpdate() && candidate.id != m_selectedProductID)
            queued.append(candidate);
    return queued;
}

QList<CorvexaProduct> CorvexaStore::filteredProducts() const {
    QList<CorvexaProduct> filtered;
    for (const auto& candidate : m_products)
        if (matchesSearch(candidate, m_search) && passesFilter(candidate, m_filter))
            filtered.append(candidate);
    return filtered;
}

int CorvexaStore::updateCount() const {
    return static_cast<int>(std::count_if(m_products.begin(), m_products.end(),
                                          [](const auto& item) { return item.hasUpdate(); }));
}

std::optional<CorvexaProduct> CorvexaStore::product(const QString& id) const {
    for (const auto& candidate : m_products)
        if (candidate.id == id)
            return candidate;
    return std::nullopt;
}

void CorvexaStore::navigate(CorvexaPage page) {
    setPage(page);
}

void CorvexaStore::showNotice(const QString& text) {
    // Cancelling the previous timer keeps its earlier expiry from clearing this newer text; while
    // held, no timer starts and the text stays until the hold ends.
    if (m_noticeTask)
        m_noticeTask->cancel();
    setNotification(text);
    if (!m_noticeHeld)
        startNoticeTimer();
}

void CorvexaStore::setNoticeHeld(bool held) {
    // A repeated value changes nothing, so a second release does not restart the timer.
    if (held == m_noticeHeld)
        return;
    m_noticeHeld = held;
    // Holding stops a running expiry; releasing restarts the full duration only while a notice is
    // still shown.
    if (held && m_noticeTask)
        m_noticeTask->cancel();
    else if (!held && m_notification)
        startNoticeTimer();
}

void CorvexaStore::startNoticeTimer() {
    m_noticeTask.emplace();
    // The sleeper and token are captured by value, so the destructor's cancel still ends the
    // sleep, and the QPointer then skips the clear.
    startLater(this,
               [self = QPointer(this), sleeper = m_platform.sleeper,
                token = m_noticeTask->token()]() -> QCoro::Task<void> {
                   co_await sleeper->sleep(kNoticeDuration, token);
                   if (self)
                       self->setNotification(std::nullopt);
               });
}

void CorvexaStore::report(const std::exception_ptr& error) {
    // Only the website backend is signed out on a sign-in-required error; the notice shows in
    // every mode.
    if (m_integrationMode == CorvexaIntegrationMode::website && isSignInRequired(error))
        forceSignOut();
    showNotice(userFacingText(error));
}

void CorvexaStore::forceSignOut() {
    // Renewing both generations first marks every pending sign-in, snapshot or download result
    // stale before the state is cleared; the backend's own signOut is not called.
    renewAccountGeneration();
    renewOperationGeneration();
    cancelOperation();
    setIsSignedIn(false);
    setIsConnecting(false);
    setProducts({});
    setNews({});
    setSheet(std::nullopt);
    setAccount({});
    setSelectedProductID({});
    m_downloadedVersion.reset();
    setInstallPhase(XeloInstallPhase::idle());
    setDownloadProgress(0);
    setIsPaused(false);
}

void CorvexaStore::cancelOperation() {
    // With no held task this only resets.
    if (m_operationTask)
        m_operationTask->cancel();
    m_operationTask.reset();
}

CancelToken CorvexaStore::holdOperation() {
    // Replaces any held source without cancelling it; callers that need the old one stopped call
    // cancelOperation first.
    m_operationTask.emplace();
    return m_operationTask->token();
}

void CorvexaStore::openWebsiteAccount() {
    openWebsitePage(QStringLiteral("account"));
}

void CorvexaStore::openWebsiteStore() {
    openWebsitePage(QStringLiteral("store"));
}

void CorvexaStore::openWebsitePage(const QString& name) {
    // Adds the page name as one more path segment: path "/shop" becomes "/shop/account", and "/"
    // becomes "/account".
    auto address = m_service->websiteURL().value_or(QUrl(QString::fromLatin1(kBuiltInWebsiteURL)));
    auto path = address.path();
    if (!path.endsWith(u'/'))
        path += u'/';
    address.setPath(path + name);
    // The coroutine holds the workspace and its own copy of the address, and reaches the store
    // only through the QPointer, so a store destroyed before the open ends shows nothing.
    startDetached(
        [self = QPointer(this), workspace = m_platform.workspace, address]() -> QCoro::Task<void> {
            // A click that opens nothing would otherwise pass in silence.
            if (!co_await workspace->open(address) && self)
                self->showNotice(Workspace::pageNotOpenedText());
        });
}
