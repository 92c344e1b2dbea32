#pragma once

#include "FakeCorvexaService.h"
#include "FakePlatform.h"
#include "core/VirtualClock.h"
#include "store/CorvexaStore.h"

#include <chrono>
#include <memory>

// A store over fakes and a virtual clock, with the means to let time pass.
class StoreHarness {
public:
    explicit StoreHarness(CorvexaIntegrationMode mode = CorvexaIntegrationMode::website,
                          bool startSignedIn = false);
    // A store over another backend, sharing this harness's platform and defaults.
    StoreHarness(std::shared_ptr<CorvexaServicing> backend, bool startSignedIn);

    [[nodiscard]] CorvexaPlatform platform() const;
    // Builds a further store over the same backend and defaults.
    [[nodiscard]] std::unique_ptr<CorvexaStore> makeStore(bool startSignedIn) const;

    // Moves the virtual clock forward in small steps, running the tasks each step starts.
    void pass(std::chrono::milliseconds duration,
              std::chrono::milliseconds step = std::chrono::milliseconds(5));

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    std::shared_ptr<FakeNotifier> notifier = std::make_shared<FakeNotifier>();
    std::shared_ptr<InMemoryUserDefaults> defaults = std::make_shared<InMemoryUserDefaults>();
    std::optional<QString> bundleIdentifier = QStringLiteral("com.quandrel.corvexa");
    // The fake backend; none when the harness runs over another backend.
    std::shared_ptr<FakeCorvexaService> service;
    std::shared_ptr<CorvexaServicing> backend;
    std::unique_ptr<CorvexaStore> store;
};

// Runs the tasks queued to start on a later turn of the event loop, and those they queue.
void runPendingTasks();
