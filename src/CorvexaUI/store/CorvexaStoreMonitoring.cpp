/*
 * Polls the backend for new product versions every five minutes outside demo mode and applies each
 * fresh snapshot. Before each fetch the latest versions are remembered. Afterwards, products whose
 * latest version changed and now exceed the installed one count as newly published. The first
 * downloadable one may be downloaded in the background, and the first one is announced in the app
 * and, when allowed, as a system notification. After every await the QPointer and account
 * generation are checked, so results for a departed store or account are dropped.
 */
#include "store/CorvexaStore.h"

#include "core/ErrorText.h"
#include "core/TaskLauncher.h"
#include "website/XeloWebsiteError.h"

#include <QHash>
#include <QPointer>

using namespace std::chrono_literals;

namespace {
constexpr auto kCheckInterval = 300s;

// Each product's latest version as the store knows it; a repeated id keeps its first entry,
// the product the store shows for that id.
QHash<QString, QString> knownVersions(const QList<CorvexaProduct>& products) {
    QHash<QString, QString> known;
    for (const auto& product : products)
        if (!known.contains(product.id))
            known.insert(product.id, product.latestVersion);
    return known;
}

// Known products whose latest version changed to one above the installed version.
QList<CorvexaProduct> newlyPublished(const QList<CorvexaProduct>& fetched,
                                     const QHash<QString, QString>& known) {
    QList<CorvexaProduct> published;
    for (const auto& product : fetched) {
        const auto previous = known.constFind(product.id);
        // Example: known {p1: 2.0}. A fetched p1 with latest 2.1 and installed 2.0 is published;
        // an unknown p2, or a p1 still at 2.0, is not.
        if (previous != known.cend() && *previous != product.latestVersion && product.hasUpdate())
            published.append(product);
    }
    return published;
}
} // namespace

// Each round sleeps first, so the first check comes five minutes after start. A throw from the
// sleep, such as a cancellation, ends the loop.
QCoro::Task<void> CorvexaStore::monitorUpdates(CancelToken token) {
    if (m_integrationMode == CorvexaIntegrationMode::demo)
        co_return;
    QPointer self(this);
    auto sleeper = m_platform.sleeper;
    while (!token.isCancelled()) {
        try {
            co_await sleeper->sleep(kCheckInterval, token);
        } catch (...) {
            co_return;
        }
        if (!self)
            co_return;
        co_await checkForUpdates(token);
        if (!self)
            co_return;
    }
}

QCoro::Task<void> CorvexaStore::checkForUpdates(CancelToken token) {
    // While a sign-out waits for the backend the store still reads as signed in, but the
    // account is leaving: nothing of it is fetched or downloaded any more.
    if (!m_isSignedIn || isSigningOut() || m_installPhase.isBusy())
        co_return;
    QPointer self(this);
    auto service = m_service;
    const auto generation = m_accountGeneration;
    // Taken before the fetch, so the comparison is against what the store showed until now.
    const auto known = knownVersions(m_products);

    std::optional<CorvexaSnapshot> snapshot;
    std::exception_ptr failure;
    try {
        snapshot = co_await service->fetchSnapshot(token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_accountGeneration != generation)
        co_return;
    if (failure) {
        // The loop stays quiet about failures, except that the session is gone.
        if (isSignInRequired(failure))
            report(failure);
        co_return;
    }
    // A sign-out that finished during the fetch leaves nothing to apply.
    if (!m_isSignedIn)
        co_return;

    // The background download takes at most one product, and only the first published product is
    // announced.
    const auto published = newlyPublished(snapshot->products, known);
    apply(*snapshot);
    startBackgroundDownload(published);
    if (m_preferences.updateNotifications && !published.isEmpty())
        co_await announce(published.constFirst(), generation);
}

// Needs backgroundDownloads and a published product whose installer is available; it picks the
// first such product.
void CorvexaStore::startBackgroundDownload(const QList<CorvexaProduct>& published) {
    if (!m_preferences.backgroundDownloads)
        return;
    const auto downloadable = std::find_if(published.begin(), published.end(),
                                           [](const auto& item) { return item.downloadAvailable; });
    // A download or install the user started while the check waited stays theirs.
    if (downloadable == published.end() || m_installPhase.isBusy())
        return;
    // prepareUpdate switches to the updates page, so the user's page is restored and a background
    // download does not move them.
    const auto page = m_page;
    prepareUpdate(*downloadable);
    setPage(page);
    // startDownload may still refuse with a notice, for example when the preferred formats share
    // none with the product.
    startDownload();
}

// Always shows an in-app notice. A system notification follows only with a bundle identifier,
// granted authorization, and the same signed-in account after the query.
QCoro::Task<void> CorvexaStore::announce(CorvexaProduct product, Generation generation) {
    showNotice(product.name + u' ' + product.latestVersion + QStringLiteral(" is available."));
    if (!m_platform.bundleIdentifier)
        co_return;
    QPointer self(this);
    auto notifier = m_platform.notifier;
    bool authorized = false;
    try {
        // A failed authorization query counts as not authorized.
        authorized = co_await notifier->isAuthorized();
    } catch (...) {
    }
    if (!self || m_accountGeneration != generation || !m_isSignedIn || !authorized)
        co_return;
    // The identifier joins product id and version, for example update-p1-2.1.
    SystemNotification notification{
        QStringLiteral("update-") + product.id + u'-' + product.latestVersion,
        QStringLiteral("Corvexa"),
        product.name + u' ' + product.latestVersion + QStringLiteral(" is ready to download."),
    };
    try {
        co_await notifier->post(std::move(notification));
    } catch (...) {
    }
}

// System notifications cannot be requested without a bundle identifier. Otherwise the request's
// result becomes one of three notices.
void CorvexaStore::requestSystemNotifications() {
    if (!m_platform.bundleIdentifier) {
        showNotice(QStringLiteral("Run the macOS app to enable system notifications."));
        return;
    }
    startLater(
        this, [self = QPointer(this), notifier = m_platform.notifier]() -> QCoro::Task<void> {
            std::optional<bool> granted;
            std::exception_ptr failure;
            try {
                granted = co_await notifier->requestAuthorization();
            } catch (...) {
                failure = std::current_exception();
            }
            if (!self)
                co_return;
            if (failure)
                self->showNotice(userFacingText(failure));
            else if (*granted)
                self->showNotice(QStringLiteral("System update notifications enabled."));
            else
                self->showNotice(
                    QStringLiteral("Notifications can be enabled in macOS System Settings."));
        });
}
