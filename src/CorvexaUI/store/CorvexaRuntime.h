#pragma once

#include "core/AppInfo.h"
#include "core/UserDefaults.h"
#include "store/CorvexaPlatform.h"
#include "store/CorvexaStore.h"

#include <memory>

// Chooses the backend once per process and builds the one store over it.
namespace CorvexaRuntime {

// The store for this process: its arguments, environment and bundled Info.plist, the user's
// defaults and the real platform. Never fails: an unusable website still gives a store.
[[nodiscard]] std::unique_ptr<CorvexaStore> makeStore();

// The same choice over the given inputs.
[[nodiscard]] std::unique_ptr<CorvexaStore>
makeStore(const AppInfo& info, std::shared_ptr<UserDefaults> defaults, CorvexaPlatform platform);

// "--demo" among the arguments, or CORVEXA_DEMO set to exactly "1".
[[nodiscard]] bool wantsDemo(const AppInfo& info);

// The Info.plist's CorvexaWebsiteURL when it is text, else the built-in website.
[[nodiscard]] QString websiteAddress(const AppInfo& info);

// The Info.plist's CorvexaInstallerAnchors: the PEM bundle downloaded installers' signers must
// chain to, pinned at build time; empty when not set.
[[nodiscard]] QString installerAnchors(const AppInfo& info);

} // namespace CorvexaRuntime
