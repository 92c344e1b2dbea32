/*
 * Picks the backend for the process and builds the store over it. makeStore first asks wantsDemo:
 * a demo gets the demo service over the platform's sleeper and a store that starts signed in.
 * Otherwise the website address and installer anchors come from the Info.plist dictionary and feed
 * the website service. A DescribedError raised while building that service becomes an
 * InvalidWebsiteService carrying the description, which the new store also shows as a notice.
 */
#include "store/CorvexaRuntime.h"

#include "store/BuiltInWebsite.h"
#include "store/DemoCorvexaService.h"
#include "store/InvalidWebsiteService.h"
#include "website/InstallersFolder.h"
#include "website/XeloKeychainCredentialStore.h"
#include "website/XeloSystemBrowserAuthenticator.h"
#include "website/XeloWebsiteConfiguration.h"
#include "website/XeloWordPressService.h"

namespace {
// The website backend over a validated configuration: the user's browser for sign-in and the
// keyring for the session. What a killed run left half-downloaded goes first, while no download
// of this run can own it.
std::shared_ptr<CorvexaServicing> makeWebsiteService(const XeloWebsiteConfiguration& configuration,
                                                     const QString& anchors) {
    InstallersFolder::removeLeftoverPartialFiles();
    auto browser = std::make_shared<XeloSystemBrowserAuthenticator>();
    auto credentials = std::make_shared<XeloKeychainCredentialStore>(configuration.websiteURL());
    // Starts from the installed tools and overrides only the anchors, so an empty anchors string
    // from installerAnchors is passed on unchanged.
    auto tools = XeloWordPressService::installedTools();
    tools.installerAnchors = anchors;
    return std::make_shared<XeloWordPressService>(
        configuration, std::move(browser), std::move(credentials), nullptr, std::move(tools));
}
} // namespace

namespace CorvexaRuntime {

std::unique_ptr<CorvexaStore> makeStore() {
    return makeStore(AppInfo::current(), UserDefaults::standard(), CorvexaPlatform::system());
}

std::unique_ptr<CorvexaStore> makeStore(const AppInfo& info, std::shared_ptr<UserDefaults> defaults,
                                        CorvexaPlatform platform) {
    // A demo skips the website path entirely: no address or anchors are read, and the store is
    // built already signed in.
    if (wantsDemo(info)) {
        auto service =
            std::make_shared<DemoCorvexaService>(CorvexaProduct::demoProducts(), platform.sleeper);
        return std::make_unique<CorvexaStore>(std::move(service), true, std::move(defaults),
                                              std::move(platform));
    }
    std::shared_ptr<CorvexaServicing> service;
    QString problem;
    try {
        // The configuration and the service are both built inside the try, so a DescribedError
        // from either lands in the catch below.
        service = makeWebsiteService(XeloWebsiteConfiguration(websiteAddress(info)),
                                     installerAnchors(info));
    } catch (const DescribedError& error) {
        problem = error.description();
        // The store still gets a service, one that holds the problem text instead of reaching a
        // website.
        service = std::make_shared<InvalidWebsiteService>(problem);
    }
    auto store = std::make_unique<CorvexaStore>(std::move(service), false, std::move(defaults),
                                                std::move(platform));
    // problem stays a null QString unless the catch ran, so isNull tells the two paths apart; the
    // notice can only be shown once the store exists.
    if (!problem.isNull())
        store->showNotice(problem);
    return store;
}

bool wantsDemo(const AppInfo& info) {
    return info.arguments.contains(QStringLiteral("--demo")) ||
           info.environment.value(QStringLiteral("CORVEXA_DEMO")) == u"1";
}

QString websiteAddress(const AppInfo& info) {
    const auto configured = info.infoDictionary.value(QStringLiteral("CorvexaWebsiteURL"));
    // The stored type is checked instead of converting, so a number or other non-text value falls
    // back to the built-in address rather than becoming its string form.
    if (configured.typeId() == QMetaType::QString)
        return configured.toString();
    return QString::fromLatin1(kBuiltInWebsiteURL);
}

QString installerAnchors(const AppInfo& info) {
    // A missing key gives an invalid QVariant, whose toString is empty.
    return info.infoDictionary.value(QStringLiteral("CorvexaInstallerAnchors")).toString();
}

} // namespace CorvexaRuntime
