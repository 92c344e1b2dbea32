#pragma once

#include "core/Sleeper.h"
#include "core/SystemNotifier.h"
#include "core/Workspace.h"

#include <QString>
#include <memory>
#include <optional>

// The platform services the store uses besides its backend and its defaults.
struct CorvexaPlatform {
    std::shared_ptr<Sleeper> sleeper;
    std::shared_ptr<Workspace> workspace;
    std::shared_ptr<SystemNotifier> notifier;
    // None when the program runs without a bundle identity; system notifications need one.
    std::optional<QString> bundleIdentifier;

    // The real clock, the desktop's opener and notification service, the bundled identity.
    [[nodiscard]] static CorvexaPlatform system();
};
