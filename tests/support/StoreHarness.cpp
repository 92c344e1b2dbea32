/*
 * Builds a store over fakes that share one virtual clock, and drives time and Qt's posted events
 * by hand so timed store work runs without an event loop.
 */
#include "StoreHarness.h"

#include <QCoreApplication>

StoreHarness::StoreHarness(CorvexaIntegrationMode mode, bool startSignedIn)
    : service(std::make_shared<FakeCorvexaService>(mode))
    , backend(service) {
    store = makeStore(startSignedIn);
}

StoreHarness::StoreHarness(std::shared_ptr<CorvexaServicing> backend, bool startSignedIn)
    : backend(std::move(backend)) {
    store = makeStore(startSignedIn);
}

CorvexaPlatform StoreHarness::platform() const {
    return {clock, workspace, notifier, bundleIdentifier};
}

std::unique_ptr<CorvexaStore> StoreHarness::makeStore(bool startSignedIn) const {
    return std::make_unique<CorvexaStore>(backend, startSignedIn, defaults, platform());
}

// Example: 12 ms with step 5 advances 5, 5, then 2, running tasks after each; a zero duration only
// runs tasks once.
void StoreHarness::pass(std::chrono::milliseconds duration, std::chrono::milliseconds step) {
    runPendingTasks();
    while (duration.count() > 0) {
        const auto next = std::min(step, duration);
        clock->advance(next);
        runPendingTasks();
        duration -= next;
    }
}

void runPendingTasks() {
    for (int round = 0; round < 8; ++round)
        QCoreApplication::sendPostedEvents();
}
