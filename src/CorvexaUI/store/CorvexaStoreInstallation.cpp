/*
 * Drives a selected product from update preparation through download, installation and a later
 * installation check, working on the store's own state. Each user action checks the install phase,
 * cancels earlier work, renews the operation generation and starts a coroutine through startLater
 * that carries that generation and a cancel token. Every coroutine holds a QPointer to the store.
 * After each await it stops if the store is gone or the generation has moved on, so late results
 * from superseded work never overwrite newer state. Downloads run as a timed simulation in demo
 * mode or through the service with relayed progress, and pause toggles are queued and sent to the
 * service in order.
 */
#include "store/CorvexaStore.h"

#include "core/ErrorText.h"
#include "core/TaskLauncher.h"
#include "store/ProgressRelay.h"

#include <QPointer>

using namespace std::chrono_literals;

namespace {
// The demo download advances in 24 equal steps of 65 ms, about 1.56 s in all, and each step adds
// 1/24 to the progress.
constexpr int kDemoSteps = 24;
constexpr auto kDemoStep = 65ms;
// How often a paused demo download checks whether it was resumed.
constexpr auto kDemoPausePoll = 100ms;
constexpr auto kDemoVerification = 450ms;

// True when at least one wanted format is also offered; an empty wanted set gives false. Example:
// wanted {VST3} and offered {Audio Units, AAX} gives false.
bool sharesFormat(const XeloPluginFormats& wanted, const XeloPluginFormats& offered) {
    return std::any_of(wanted.begin(), wanted.end(),
                       [&](auto format) { return offered.contains(format); });
}
} // namespace

// Shows the updates page for the product. If this product's latest version is already downloaded
// and ready, that state is kept so the installer can be launched without downloading again.
void CorvexaStore::prepareUpdate(CorvexaProduct product) {
    const bool keepsFinishedDownload = m_selectedProductID == product.id &&
                                       m_downloadedVersion == product.latestVersion &&
                                       m_installPhase == XeloInstallPhase::ready();
    if (!keepsFinishedDownload) {
        // A running download, verification or install is never replaced: the page switches to it,
        // and a notice appears only when a different product was asked for.
        if (m_installPhase.isBusy()) {
            setPage(CorvexaPage::updates);
            if (m_selectedProductID != product.id)
                showNotice(QStringLiteral("Finish or cancel the current download first."));
            return;
        }
        setSelectedProductID(product.id);
        // The recorded download belongs to the previous selection, and website installs require it
        // to match the latest version.
        m_downloadedVersion.reset();
        // An already installed demo product starts ready at full progress, so its installer can be
        // launched at once; every other case starts idle at zero.
        if (m_integrationMode == CorvexaIntegrationMode::demo && product.isInstalled()) {
            setDownloadProgress(1.0);
            setInstallPhase(XeloInstallPhase::ready());
        } else {
            setDownloadProgress(0);
            setInstallPhase(XeloInstallPhase::idle());
        }
        setIsPaused(false);
    }
    setSheet(std::nullopt);
    setPage(CorvexaPage::updates);
}

// Prepares only the first product with an update, in list order; any others wait for later calls.
void CorvexaStore::updateAll() {
    for (const auto& candidate : m_products) {
        if (candidate.hasUpdate()) {
            prepareUpdate(candidate);
            return;
        }
    }
    showNotice(QStringLiteral("All your products are up to date."));
}

void CorvexaStore::startDownload() {
    const auto product = selectedProduct();
    if (!product)
        return;
    if (!product->downloadAvailable) {
        showNotice(QStringLiteral("The installer has not been published yet."));
        return;
    }
    // In website mode the product's own formats are used, so the check below fails only when the
    // product offers none. Otherwise the user's preferred formats must overlap the product's.
    const auto formats = m_integrationMode == CorvexaIntegrationMode::website
                             ? product->supportedFormats
                             : m_preferences.formats;
    if (!sharesFormat(formats, product->supportedFormats)) {
        showNotice(QStringLiteral("Choose at least one supported plugin format."));
        return;
    }
    // Earlier work is cancelled and the generation renewed, so any of its coroutines that still
    // resume find a newer generation and stop.
    cancelOperation();
    const auto generation = renewOperationGeneration();
    setInstallPhase(XeloInstallPhase::downloading());
    setDownloadProgress(0);
    setIsPaused(false);
    // The product is copied into the capture, so later changes to the list do not reach the
    // running download.
    startLater(this,
               [self = QPointer(this), product = *product, formats, generation,
                token = holdOperation()]() -> QCoro::Task<void> {
                   if (self)
                       co_await self->runDownload(product, formats, generation, token);
               });
}

// Runs one of the two download paths and records the result only when it reports completion. An
// exception from either path goes to failOperation, which ignores cancellations and stale
// generations.
QCoro::Task<void> CorvexaStore::runDownload(CorvexaProduct product, XeloPluginFormats formats,
                                            Generation generation, CancelToken token) {
    QPointer self(this);
    try {
        const bool finished =
            m_integrationMode == CorvexaIntegrationMode::demo
                ? co_await simulateDownload(generation, token)
                : co_await downloadThroughService(product, formats, generation, token);
        // A false result means the store went away or a newer operation took over, so nothing is
        // recorded.
        if (self && finished)
            finishDownload(product);
    } catch (...) {
        if (self)
            failOperation(std::current_exception(), generation);
    }
}

// Returns true only if every step and the verification pause ran for the still-current generation.
// Example: after step 6 the progress is 6 / 24 = 0.25.
QCoro::Task<bool> CorvexaStore::simulateDownload(Generation generation, CancelToken token) {
    QPointer self(this);
    auto sleeper = m_platform.sleeper;
    for (int step = 1; step <= kDemoSteps; ++step) {
        // While paused, the loop polls m_isPaused every 100 ms without advancing the step.
        while (m_isPaused) {
            co_await sleeper->sleep(kDemoPausePoll, token);
            if (!self)
                co_return false;
        }
        co_await sleeper->sleep(kDemoStep, token);
        // A cancellation raised here is filtered out later by failOperation.
        token.throwIfCancelled();
        if (!self || m_operationGeneration != generation)
            co_return false;
        setDownloadProgress(static_cast<double>(step) / kDemoSteps);
    }
    // The last step has set progress to 1, and the verifying phase then lasts 450 ms before
    // success.
    setInstallPhase(XeloInstallPhase::verifying());
    co_await sleeper->sleep(kDemoVerification, token);
    token.throwIfCancelled();
    co_return self&& m_operationGeneration == generation;
}

// Downloads through the service. Progress reports pass through a ProgressRelay to applyProgress,
// which acts only for the current generation.
QCoro::Task<bool> CorvexaStore::downloadThroughService(CorvexaProduct product,
                                                       XeloPluginFormats formats,
                                                       Generation generation, CancelToken token) {
    QPointer self(this);
    auto service = m_service;
    // The callback holds a QPointer rather than the store, so a report arriving after the store is
    // destroyed does nothing.
    auto relay = std::make_shared<ProgressRelay>(this, [self, generation](double value) {
        if (self)
            self->applyProgress(value, generation);
    });
    co_await service->downloadInstaller(std::move(product), std::move(formats), relay->callback(),
                                        token);
    token.throwIfCancelled();
    if (!self || m_operationGeneration != generation)
        co_return false;
    // Every report sent before the result lands before it; none lands after.
    relay->close();
    // The result is decided after closing the relay, with the generation read again.
    co_return m_operationGeneration == generation;
}

// Drops reports from an older operation. A report of 1 or more switches the phase to verifying
// while the service finishes.
void CorvexaStore::applyProgress(double value, Generation generation) {
    if (m_operationGeneration != generation)
        return;
    setDownloadProgress(value);
    if (value >= 1)
        setInstallPhase(XeloInstallPhase::verifying());
}

// launchInstaller compares this recorded version with the latest version in website mode.
void CorvexaStore::finishDownload(const CorvexaProduct& product) {
    m_downloadedVersion = product.latestVersion;
    setInstallPhase(XeloInstallPhase::ready());
    if (m_preferences.updateNotifications)
        showNotice(product.name + QStringLiteral(" is ready to install."));
}

// A cancellation, or an error from a superseded operation, leaves the current phase untouched.
// Anything else becomes a failed phase with readable text and is reported.
void CorvexaStore::failOperation(const std::exception_ptr& error, Generation generation) {
    if (isCancellation(error) || m_operationGeneration != generation)
        return;
    setInstallPhase(XeloInstallPhase::failed(userFacingText(error)));
    report(error);
}

// Acts only while downloading. Each toggle is queued, and one sender coroutine at a time drains
// the queue. Example: pause then a quick resume queues true, false, and they are sent in that
// order.
void CorvexaStore::togglePause() {
    if (m_installPhase != XeloInstallPhase::downloading())
        return;
    setIsPaused(!m_isPaused);
    m_pauseCalls.push_back(m_isPaused);
    // A sender that is already running picks up the new entry.
    if (m_sendingPauseCalls)
        return;
    m_sendingPauseCalls = true;
    startLater(this, [self = QPointer(this)]() -> QCoro::Task<void> {
        if (self)
            co_await self->sendPauseCalls();
    });
}

QCoro::Task<void> CorvexaStore::sendPauseCalls() {
    // One call at a time, in the order the user made them: a resume never overtakes its pause.
    QPointer self(this);
    auto service = m_service;
    // Entries added while a call is awaited are sent by this same loop.
    while (self && !m_pauseCalls.empty()) {
        const bool paused = m_pauseCalls.front();
        m_pauseCalls.pop_front();
        try {
            // A failed call is ignored so later entries still go out, and the local paused flag
            // stays as the user set it.
            co_await service->pauseDownload(paused);
        } catch (...) {
        }
    }
    if (self)
        m_sendingPauseCalls = false;
}

// The generation is renewed first, so the cancelled coroutine sees itself as stale when it
// resumes. Progress, pause state and any recorded download are cleared, so a later install needs a
// new download.
void CorvexaStore::cancelDownload() {
    renewOperationGeneration();
    cancelOperation();
    setInstallPhase(XeloInstallPhase::idle());
    setDownloadProgress(0);
    setIsPaused(false);
    m_downloadedVersion.reset();
}

// Starts only from the ready phase.
void CorvexaStore::launchInstaller() {
    if (m_installPhase != XeloInstallPhase::ready())
        return;
    const auto product = selectedProduct();
    if (!product)
        return;
    const bool website = m_integrationMode == CorvexaIntegrationMode::website;
    const auto formats = website ? product->supportedFormats : m_preferences.formats;
    if (formats.empty()) {
        showNotice(QStringLiteral("Choose at least one plugin format."));
        return;
    }
    // In website mode only the installer for the product's current latest version may run. If the
    // latest version changed since the download, the phase drops back to idle so the user
    // downloads again.
    if (website && m_downloadedVersion != product->latestVersion) {
        setInstallPhase(XeloInstallPhase::idle());
        showNotice(QStringLiteral("Download the latest installer before continuing."));
        return;
    }
    cancelOperation();
    const auto generation = renewOperationGeneration();
    setInstallPhase(XeloInstallPhase::installing());
    startLater(this,
               [self = QPointer(this), product = *product, formats, generation,
                token = holdOperation()]() -> QCoro::Task<void> {
                   if (self)
                       co_await self->runInstall(product, formats, generation, token);
               });
}

// Asks the service to prepare the installer. It then either opens a local file, or for any other
// destination refreshes from a snapshot and marks the install complete.
QCoro::Task<void> CorvexaStore::runInstall(CorvexaProduct product, XeloPluginFormats formats,
                                           Generation generation, CancelToken token) {
    QPointer self(this);
    auto service = m_service;
    auto workspace = m_platform.workspace;
    try {
        const auto destination = co_await service->prepareInstaller(product, formats, token);
        token.throwIfCancelled();
        if (!self || m_operationGeneration != generation)
            co_return;
        // A local installer is passed to the system opener, and success means handedOff rather
        // than complete.
        if (destination.kind() == XeloInstallerDestination::Case::localFile) {
            const bool opened = co_await workspace->open(destination.fileURL());
            // The user may have moved on while the opener ran.
            if (!self || m_operationGeneration != generation)
                co_return;
            if (opened)
                setInstallPhase(XeloInstallPhase::handedOff());
            else
                setInstallPhase(XeloInstallPhase::failed(
                    workspace->hasOpener() ? QStringLiteral("The installer could not be opened.")
                                           : Workspace::noOpenerText()));
            co_return;
        }
        // Other destinations, such as the demo one, are finished by reading the service's updated
        // product list.
        const auto snapshot = co_await service->fetchSnapshot(token);
        if (!self || m_operationGeneration != generation)
            co_return;
        apply(snapshot);
        setInstallPhase(XeloInstallPhase::complete());
        showNotice(product.name + QStringLiteral(" \u00B7 demo installation complete."));
    } catch (...) {
        if (self)
            failOperation(std::current_exception(), generation);
    }
}

// Captures the account generation and the selected product. The check is dropped if the account
// changes or the selection moves on before the answer arrives.
void CorvexaStore::checkInstallation() {
    startLater(this,
               [self = QPointer(this), generation = m_accountGeneration,
                productID = m_selectedProductID]() -> QCoro::Task<void> {
                   if (self)
                       co_await self->runInstallationCheck(generation, productID);
               });
}

QCoro::Task<void> CorvexaStore::runInstallationCheck(Generation generation, QString productID) {
    QPointer self(this);
    auto service = m_service;
    std::optional<CorvexaSnapshot> snapshot;
    std::exception_ptr failure;
    try {
        // A default-constructed token is passed instead of the current operation's.
        snapshot = co_await service->fetchSnapshot({});
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_accountGeneration != generation)
        co_return;
    if (failure) {
        report(failure);
        co_return;
    }
    // A failure is reported even if the selection changed, but a snapshot is applied only while
    // the same product is still selected.
    if (m_selectedProductID != productID)
        co_return;
    apply(*snapshot);
    // The product that was checked: when it left the list, applying moved the selection on,
    // and the product now first in line says nothing about this installation.
    const auto checked = product(productID);
    // Anything short of the latest version being installed, including a product that is gone,
    // counts as not yet installed.
    if (!checked || checked->installedVersion != checked->latestVersion) {
        showNotice(QStringLiteral("Finish the installer, then check again. Installation is "
                                  "verified using its macOS receipt."));
        co_return;
    }
    setInstallPhase(XeloInstallPhase::complete());
    showNotice(checked->name + QStringLiteral(" is installed."));
}
