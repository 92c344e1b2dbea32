/*
 * Declares the demo backend, which owns its product list and exposes the installed versions that
 * its install step changes.
 */
#pragma once

#include "core/Sleeper.h"
#include "store/Services.h"

#include <memory>

// The offline backend over the sample products: simulated sign-in and installation.
class DemoCorvexaService final : public CorvexaServicing {
public:
    // Uses Sleeper::system() unless another sleeper is given, so the waits can be replaced.
    explicit DemoCorvexaService(QList<CorvexaProduct> products,
                                std::shared_ptr<Sleeper> sleeper = Sleeper::system());

    QCoro::Task<CorvexaAccount> signIn(CancelToken token) override;
    QCoro::Task<CorvexaSnapshot> fetchSnapshot(CancelToken token) override;
    QCoro::Task<XeloInstallerDestination>
    prepareInstaller(CorvexaProduct product, XeloPluginFormats formats, CancelToken token) override;
    QCoro::Task<void> signOut() override;

    // The live list, including installed versions changed by prepareInstaller.
    [[nodiscard]] const QList<CorvexaProduct>& products() const { return m_products; }

private:
    QList<CorvexaProduct> m_products;
    std::shared_ptr<Sleeper> m_sleeper;
};
