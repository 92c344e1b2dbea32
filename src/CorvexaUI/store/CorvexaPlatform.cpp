/*
 * Builds the live platform: system sleeper, workspace, notifier and this app's bundle identifier.
 */
#include "store/CorvexaPlatform.h"

#include "core/AppInfo.h"

CorvexaPlatform CorvexaPlatform::system() {
    return {Sleeper::system(), Workspace::system(), SystemNotifier::system(),
            AppInfo::current().bundleIdentifier()};
}
