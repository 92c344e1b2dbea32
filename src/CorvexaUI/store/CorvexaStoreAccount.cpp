#include "store/CorvexaStore.h"

#include "core/ErrorText.h"
#include "core/TaskLauncher.h"

#include <QPointer>

void CorvexaStore::apply(const CorvexaSnapshot& snapshot) {
    setAccount(snapshot.account);
    setProducts(snapshot.products);
    if (snapshot.news)
        setNews(*snapshot.news);
    if (!product(m_selectedProductID))
        setSelectedProductID(m_products.isEmpty() ? QString() : m_products.constFirst().id);
}

QCoro::Task<void> CorvexaStore::load() {
    QPointer self(this);
    auto service = m_service;
    const auto generation = m_accountGeneration;
    std::exception_ptr failure;
    try {
        if (!m_isSignedIn) {
            if (m_integrationMode == CorvexaIntegrationMode::demo)
                co_return;
            if (!co_await service->restoreSession({}))
                co_return;
        }
        const auto snapshot = co_await service->fetchSnapshot({});
        if (!self || m_accountGeneration != generation)
            co_return;
        apply(snapshot);
        setIsSignedIn(true);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self && m_accountGeneration == generation)
        report(failure);
}

void CorvexaStore::connect() {
    if (m_isConnecting)
        return;
    setIsConnecting(true);
    const auto generation = m_accountGeneration;
    // A sign-in replaces the held task without cancelling it.
    startLater(this,
               [self = QPointer(this), generation, token = holdOperation()]() -> QCoro::Task<void> {
                   if (self)
                       co_await self->runSignIn(generation, token);
               });
}

QCoro::Task<void> CorvexaStore::runSignIn(Generation generation, CancelToken token) {
    QPointer self(this);
    auto service = m_service;
    std::exception_ptr failure;
    try {
        co_await service->signIn(token);
        const auto snapshot = co_await service->fetchSnapshot(token);
        token.throwIfCancelled();
        if (self && m_accountGeneration == generation) {
            apply(snapshot);
            setIsSignedIn(true);
            setPage(CorvexaPage::overview);
            showNotice(QStringLiteral("Welcome back, ") + m_account.firstName() +
                       QStringLiteral(". Your studio is synced."));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_accountGeneration != generation)
        co_return;
    if (failure)
        report(failure);
    // A sign-out meanwhile has cleared this flag itself; it is not ours to touch then.
    if (m_accountGeneration == generation)
        setIsConnecting(false);
}

void CorvexaStore::signOut() {
    // A second click while this account's sign-out waits for the backend joins that one.
    if (isSigningOut())
        return;
    const auto generation = renewAccountGeneration();
    m_signingOutAccount = generation;
    m_signOutOperation = renewOperationGeneration();
    cancelOperation();
    setSheet(std::nullopt);
    setNotification(std::nullopt);
    setIsConnecting(false);
    resetInstallation();

    startLater(this,
               [self = QPointer(this), service = m_service, generation]() -> QCoro::Task<void> {
                   std::exception_ptr failure;
                   try {
                       co_await service->signOut();
                   } catch (...) {
                       failure = std::current_exception();
                   }
                   if (self)
                       self->finishSignOut(generation, failure);
               });
}

void CorvexaStore::resetInstallation() {
    if (m_integrationMode == CorvexaIntegrationMode::website) {
        setInstallPhase(XeloInstallPhase::idle());
        setDownloadProgress(0);
    } else {
        setInstallPhase(XeloInstallPhase::ready());
        setDownloadProgress(1.0);
    }
    setIsPaused(false);
    m_downloadedVersion.reset();
}

void CorvexaStore::finishSignOut(Generation generation, const std::exception_ptr& failure) {
    if (m_signingOutAccount == generation)
        m_signingOutAccount.reset();
    // Something else ended that account meanwhile (a forced sign-out), and the store may hold
    // the next one by now: this late end is not for it.
    if (m_accountGeneration != generation)
        return;
    if (failure)
        showNotice(userFacingText(failure));
    // The shell stayed on screen while the backend signed out: a download or install started
    // from it meanwhile belongs to the account that left.
    if (m_operationGeneration != m_signOutOperation) {
        m_signOutOperation = renewOperationGeneration();
        cancelOperation();
        resetInstallation();
    }
    setIsSignedIn(false);
    setSearch({});
    setFilter(XeloProductFilter::all);
    if (m_integrationMode == CorvexaIntegrationMode::website) {
        setProducts({});
        setNews({});
    }
}
