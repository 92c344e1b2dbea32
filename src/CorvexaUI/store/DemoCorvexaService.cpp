/*
 * Implements the offline backend. Sign-in waits half a second and returns the demo account, and
 * snapshots return the sample products as they stand, with no news. Preparing an installer marks
 * the product installed at its latest version in the held list, so the next snapshot shows it
 * installed.
 */
#include "store/DemoCorvexaService.h"

using namespace std::chrono_literals;

DemoCorvexaService::DemoCorvexaService(QList<CorvexaProduct> products,
                                       std::shared_ptr<Sleeper> sleeper)
    : m_products(std::move(products))
    , m_sleeper(std::move(sleeper)) {}

QCoro::Task<CorvexaAccount> DemoCorvexaService::signIn(CancelToken token) {
    co_await m_sleeper->sleep(500ms, token);
    co_return CorvexaAccount::demo;
}

QCoro::Task<CorvexaSnapshot> DemoCorvexaService::fetchSnapshot(CancelToken) {
    // Absent news keeps the current stories.
    co_return CorvexaSnapshot{CorvexaAccount::demo, m_products, std::nullopt};
}

QCoro::Task<XeloInstallerDestination>
DemoCorvexaService::prepareInstaller(CorvexaProduct product, XeloPluginFormats formats,
                                     CancelToken token) {
    // An empty format set is rejected before any wait.
    if (formats.empty())
        throw CorvexaServiceError(CorvexaServiceError::Case::noFormats);
    co_await m_sleeper->sleep(600ms, token);
    const auto stored =
        std::find_if(m_products.begin(), m_products.end(),
                     [&](const auto& candidate) { return candidate.id == product.id; });
    // An unknown id changes nothing but still returns the demo destination.
    if (stored != m_products.end())
        stored->installedVersion = product.latestVersion;
    co_return XeloInstallerDestination::demo();
}

QCoro::Task<void> DemoCorvexaService::signOut() {
    co_return;
}
