/*
 * Checks how CorvexaRuntime turns an AppInfo, made of arguments, environment and info dictionary,
 * into a store with the right backend. The appInfo helper builds that input, and each test then
 * calls wantsDemo, makeStore or websiteAddress. It then inspects the store, the pages the harness
 * workspace was asked to open, or the files left in the installers folder. initTestCase must run
 * before any store is built, because the website backend clears the installers folder as it starts
 * and that folder must lie under the temporary home. InvalidWebsiteService is also driven
 * directly, to show that each of its calls reports the one configuration text.
 */
#include "StoreHarness.h"
#include "TaskProbe.h"
#include "core/AppInfo.h"
#include "store/CorvexaRuntime.h"
#include "store/InvalidWebsiteService.h"
#include "website/InstallersFolder.h"
#include "website/XeloWebsiteConfiguration.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/file.h>

using namespace std::chrono_literals;

namespace {
// The exact notice expected whenever the configured website address is rejected. It is compared
// verbatim with store notifications and with the error text of the service's failed tasks.
const QString kConfigurationText = QStringLiteral("Corvexa needs a valid HTTPS website URL.");

// A null demoVariable leaves CORVEXA_DEMO unset, while an empty but non-null string sets it to
// empty, which the "variable empty" row depends on. An invalid QVariant leaves the website key out
// of the info dictionary, which differs from a key that is present but holds the wrong type.
AppInfo appInfo(QStringList arguments, QString demoVariable, QVariant websiteURL) {
    AppInfo info;
    // The fixed program path takes the first slot, so the test's own arguments follow it as they
    // would on a real command line.
    info.arguments = QStringList{QStringLiteral("/usr/bin/CorvexaDesktop")} + arguments;
    if (!demoVariable.isNull())
        info.environment.insert(QStringLiteral("CORVEXA_DEMO"), demoVariable);
    if (websiteURL.isValid())
        info.infoDictionary.insert(QStringLiteral("CorvexaWebsiteURL"), websiteURL);
    return info;
}
} // namespace

class StoreRuntimeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void demoIsChosenByArgumentOrVariable_data();
    void demoIsChosenByArgumentOrVariable();
    void makeStoreChoosesTheBackend_data();
    void makeStoreChoosesTheBackend();
    void invalidWebsiteStoreRepeatsItsProblem();
    void websiteBackendOpensItsOwnPages();
    void bundledInfoNamesTheBuiltWebsite();
    void websitePagesOpenUnderTheRightAddress_data();
    void websitePagesOpenUnderTheRightAddress();
    void websitePageThatNothingOpensGivesANotice();
    void startClearsPartialFilesOfKilledDownloads_data();
    void startClearsPartialFilesOfKilledDownloads();

private:
    // XDG_DATA_HOME points under this directory for the whole run, so every store built here
    // clears its installers folder in a place the test owns.
    QTemporaryDir m_home;
};

void StoreRuntimeTest::initTestCase() {
    // The website backend clears the installers folder as it starts: never the user's own.
    qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toUtf8());
}

// Only the exact, case-sensitive argument "--demo" turns demo on, at any position and however
// often it is repeated. The variable turns it on only when it is exactly "1", so "true", "0", "01"
// and empty all leave demo off.
void StoreRuntimeTest::demoIsChosenByArgumentOrVariable_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<bool>("demo");
    QTest::newRow("nothing") << QStringList() << QString() << false;
    QTest::newRow("--demo") << QStringList{QStringLiteral("--demo")} << QString() << true;
    QTest::newRow("--demo twice, late")
        << QStringList{QStringLiteral("x"), QStringLiteral("--demo"), QStringLiteral("--demo")}
        << QString() << true;
    QTest::newRow("--Demo") << QStringList{QStringLiteral("--Demo")} << QString() << false;
    QTest::newRow("-demo") << QStringList{QStringLiteral("-demo")} << QString() << false;
    QTest::newRow("variable 1") << QStringList() << QStringLiteral("1") << true;
    QTest::newRow("variable true") << QStringList() << QStringLiteral("true") << false;
    QTest::newRow("variable 0") << QStringList() << QStringLiteral("0") << false;
    QTest::newRow("variable 01") << QStringList() << QStringLiteral("01") << false;
    QTest::newRow("variable empty") << QStringList() << QStringLiteral("") << false;
}

void StoreRuntimeTest::demoIsChosenByArgumentOrVariable() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, variable);
    QFETCH(bool, demo);
    QCOMPARE(CorvexaRuntime::wantsDemo(appInfo(arguments, variable, {})), demo);

    // The program path counts as an argument too.
    AppInfo asProgram;
    // Here the list holds only "--demo" with no program path before it, and wantsDemo still
    // answers true, so the check scans the whole list including its first entry.
    asProgram.arguments = {QStringLiteral("--demo")};
    QVERIFY(CorvexaRuntime::wantsDemo(asProgram));
}

// --demo always wins, even over a good website. A missing value, or one that is not a string such
// as a number or a list, falls back to the built-in website with no notice. A string that is not
// an https URL, or that carries a query, gives the configuration notice.
void StoreRuntimeTest::makeStoreChoosesTheBackend_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QVariant>("websiteURL");
    QTest::addColumn<bool>("demo");
    QTest::addColumn<QString>("notice");
    const auto good = QVariant(QStringLiteral("https://shop.example.com/"));
    QTest::newRow("demo") << QStringList{QStringLiteral("--demo")} << QVariant() << true
                          << QString();
    QTest::newRow("demo wins over a website")
        << QStringList{QStringLiteral("--demo")} << good << true << QString();
    QTest::newRow("configured website") << QStringList() << good << false << QString();
    QTest::newRow("no website: built-in one") << QStringList() << QVariant() << false << QString();
    QTest::newRow("a number: built-in one") << QStringList() << QVariant(42) << false << QString();
    QTest::newRow("a list: built-in one")
        << QStringList() << QVariant(QVariantList{QStringLiteral("https://a.example/")}) << false
        << QString();
    QTest::newRow("http") << QStringList() << QVariant(QStringLiteral("http://shop.example.com/"))
                          << false << kConfigurationText;
    QTest::newRow("query") << QStringList()
                           << QVariant(QStringLiteral("https://shop.example.com/?a=1")) << false
                           << kConfigurationText;
    QTest::newRow("no URL at all") << QStringList() << QVariant(QStringLiteral("not a website"))
                                   << false << kConfigurationText;
}

void StoreRuntimeTest::makeStoreChoosesTheBackend() {
    QFETCH(QStringList, arguments);
    QFETCH(QVariant, websiteURL);
    QFETCH(bool, demo);
    QFETCH(QString, notice);
    StoreHarness harness;
    const auto store = CorvexaRuntime::makeStore(appInfo(arguments, {}, websiteURL),
                                                 harness.defaults, harness.platform());
    // The built-in fallback and the rejected address both report website mode; only the notice
    // tells them apart.
    QCOMPARE(store->integrationMode(),
             demo ? CorvexaIntegrationMode::demo : CorvexaIntegrationMode::website);
    QCOMPARE(store->isSignedIn(), demo);
    QCOMPARE(store->installPhase(), demo ? XeloInstallPhase::ready() : XeloInstallPhase::idle());
    // A demo store starts signed in, ready, and with four products; a website store starts idle
    // and empty until it loads.
    QCOMPARE(store->products().size(), demo ? 4 : 0);
    QCOMPARE(store->notification().value_or(QString()), notice);
    // Once four seconds of harness time have passed, any notice raised at creation has run out.
    harness.pass(4s, 1s);
    QVERIFY(!store->notification());
}

void StoreRuntimeTest::websiteBackendOpensItsOwnPages() {
    StoreHarness harness;
    const auto store = CorvexaRuntime::makeStore(
        appInfo({}, {}, QStringLiteral("https://shop.example.com/studio/")), harness.defaults,
        harness.platform());
    store->openWebsiteStore();
    runPendingTasks();
    QCOMPARE(harness.workspace->opened,
             QList<QUrl>{QUrl(QStringLiteral("https://shop.example.com/studio/store"))});
}

void StoreRuntimeTest::invalidWebsiteStoreRepeatsItsProblem() {
    StoreHarness harness;
    const auto store =
        CorvexaRuntime::makeStore(appInfo({}, {}, QStringLiteral("http://shop.example.com/")),
                                  harness.defaults, harness.platform());
    // With a rejected address, load finishes at once and leaves the store signed out.
    TaskProbe<void> load([&] { return store->load(); });
    QVERIFY(load.finished());
    QVERIFY(!store->isSignedIn());

    // connect only raises the configuration notice and does not stay connecting. The later signOut
    // also clears that notice well before its four seconds are up.
    store->connect();
    harness.pass(10ms);
    QCOMPARE(store->notification(), kConfigurationText);
    QVERIFY(!store->isConnecting());
    store->signOut();
    harness.pass(10ms);
    QVERIFY(!store->isSignedIn());
    QVERIFY(!store->notification());

    // Driven directly, the service fails downloads with the same text and never reports progress;
    // the QFAIL in the callback catches any call. A restore answers false rather than failing.
    InvalidWebsiteService service(kConfigurationText);
    TaskProbe<XeloInstallerDestination> download([&] {
        return service.downloadInstaller(fakeProduct(QStringLiteral("a"), {}, QStringLiteral("1")),
                                         allPluginFormats(), [](double) { QFAIL("progress"); }, {});
    });
    QCOMPARE(download.errorText(), kConfigurationText);
    TaskProbe<XeloInstallerDestination> prepare([&] {
        return service.prepareInstaller(fakeProduct(QStringLiteral("a"), {}, QStringLiteral("1")),
                                        allPluginFormats(), {});
    });
    QCOMPARE(prepare.errorText(), kConfigurationText);
    TaskProbe<bool> restore([&] { return service.restoreSession({}); });
    QCOMPARE(restore.value(), false);
}

// The bundled dictionary carries the build's CORVEXA_WEBSITE_URL and the application identifier,
// and websiteAddress resolves the current AppInfo to that same URL.
void StoreRuntimeTest::bundledInfoNamesTheBuiltWebsite() {
    const auto info = AppInfo::bundledInfoDictionary();
    QCOMPARE(info.value(QStringLiteral("CorvexaWebsiteURL")).toString(),
             QStringLiteral(CORVEXA_WEBSITE_URL));
    QCOMPARE(info.value(QStringLiteral("CFBundleIdentifier")).toString(),
             QString::fromLatin1(kApplicationIdentifier));
    const auto current = AppInfo::current();
    QCOMPARE(current.bundleIdentifier(), QString::fromLatin1(kApplicationIdentifier));
    QCOMPARE(CorvexaRuntime::websiteAddress(current), QStringLiteral(CORVEXA_WEBSITE_URL));
}

void StoreRuntimeTest::websitePagesOpenUnderTheRightAddress_data() {
    QTest::addColumn<int>("backend");
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("store");
    // The order of this enum fixes the integers compared with 2 and 0 below. Reordering it changes
    // which backend each row builds.
    enum { demo, website, invalid };
    QTest::newRow("demo: built-in website")
        << int(demo) << QString() << "https://www.quandrel.example/account"
        << "https://www.quandrel.example/store";
    QTest::newRow("website with a path") << int(website) << "https://shop.example.com/studio"
                                         << "https://shop.example.com/studio/account"
                                         << "https://shop.example.com/studio/store";
    QTest::newRow("website with a trailing slash")
        << int(website) << "https://shop.example.com:8443/studio/"
        << "https://shop.example.com:8443/studio/account"
        << "https://shop.example.com:8443/studio/store";
    QTest::newRow("unusable website: built-in website")
        << int(invalid) << QString() << "https://www.quandrel.example/account"
        << "https://www.quandrel.example/store";
}

void StoreRuntimeTest::websitePagesOpenUnderTheRightAddress() {
    QFETCH(int, backend);
    QFETCH(QString, configured);
    QFETCH(QString, account);
    QFETCH(QString, store);
    std::shared_ptr<CorvexaServicing> service;
    if (backend == 2) {
        service = std::make_shared<InvalidWebsiteService>(kConfigurationText);
    } else {
        auto fake = std::make_shared<FakeCorvexaService>(
            backend == 0 ? CorvexaIntegrationMode::demo : CorvexaIntegrationMode::website);
        // A null configured string leaves configuredWebsite at the fake service's own value.
        if (!configured.isNull())
            fake->configuredWebsite = QUrl(configured);
        service = fake;
    }
    StoreHarness harness(service, false);
    QSignalSpy notices(harness.store.get(), &CorvexaStore::notificationChanged);
    harness.store->openWebsiteAccount();
    harness.store->openWebsiteStore();
    QCOMPARE(harness.workspace->opened, (QList<QUrl>{QUrl(account), QUrl(store)}));
    // Opening either page raises no notice in any of these backends.
    QCOMPARE(notices.count(), 0);
}

// A link that opened nothing used to pass in silence.
void StoreRuntimeTest::websitePageThatNothingOpensGivesANotice() {
    // With opens set to false, the workspace reports that nothing opened. The store makes exactly
    // one attempt and then explains the failure in a notice.
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    harness.workspace->opens = false;
    harness.store->openWebsiteAccount();
    runPendingTasks();
    QCOMPARE(harness.workspace->opened.size(), 1);
    QCOMPARE(harness.store->notification(),
             QStringLiteral("No web browser opened the page. Install xdg-utils and choose a "
                            "default web browser, then try again."));
}

namespace {
// Two partial files of killed downloads and two verified installers.
const QStringList kPartialFiles{QStringLiteral(".0b7e5d2c-6a8f-4f1e-9c3d-2a1b4c5d6e7f.pkg.part"),
                                QStringLiteral(".1c2d3e4f-5a6b-4c7d-8e9f-0a1b2c3d4e5f.dmg.part")};
// Installers have no leading dot and no ".part" suffix. Every row expects them to survive the
// start.
const QStringList kInstallers{QStringLiteral("5f0c8d1e-3b2a-4c6d-8e9f-0a1b2c3d4e5f.pkg"),
                              QStringLiteral("9a8b7c6d-5e4f-4a3b-9c2d-1e0f9a8b7c6d.dmg")};
} // namespace

// The situation string picks the setup, and kept lists the files expected to remain afterwards. In
// its own folder, both partial files go. Behind a link, nothing is removed. A locked partial file
// stays while the unlocked one goes.
void StoreRuntimeTest::startClearsPartialFilesOfKilledDownloads_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("the program's folder") << "own folder" << kInstallers;
    // What lies beyond a link is not the program's to clear.
    QTest::newRow("a link in the folder's place") << "folder link" << kPartialFiles + kInstallers;
    QTest::newRow("a partial file another instance is writing")
        << "being written" << kPartialFiles.mid(0, 1) + kInstallers;
}

// A killed download left its hidden partial file for good, and every retry added one more.
void StoreRuntimeTest::startClearsPartialFilesOfKilledDownloads() {
    QFETCH(QString, situation);
    QFETCH(QStringList, kept);
    // The folder's location follows XDG_DATA_HOME, which initTestCase redirected.
    const auto folder = InstallersFolder::path();
    const QTemporaryDir elsewhere;
    // In the link case, the files live in a separate temporary directory and the installers path
    // becomes a symbolic link to it.
    const auto files = situation == u"folder link" ? elsewhere.path() : folder;
    QVERIFY(QDir().mkpath(files));
    if (situation == u"folder link")
        QVERIFY(QDir().mkpath(QFileInfo(folder).path()) && QFile::link(files, folder));
    // QFile::remove deletes a link without following it, but it fails on a real directory, which
    // is then removed recursively. Either way, the next row starts with no folder.
    const auto removeFolder = qScopeGuard([&] {
        if (!QFile::remove(folder))
            QDir(folder).removeRecursively();
    });
    for (const auto& name : kPartialFiles + kInstallers) {
        QFile file(files + u'/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("partial or whole");
    }
    // A running transfer holds its partial file's lock, as this one does.
    QFile written(files + u'/' + kPartialFiles.first());
    if (situation == u"being written")
        QVERIFY(written.open(QIODevice::Append) && flock(written.handle(), LOCK_EX) == 0);

    StoreHarness harness;
    const auto store =
        CorvexaRuntime::makeStore(appInfo({}, {}, QStringLiteral("https://shop.example.com/")),
                                  harness.defaults, harness.platform());
    // QDir::Hidden is needed because the partial names start with a dot. Both lists are sorted so
    // that directory order does not matter.
    auto found = QDir(files).entryList(QDir::Files | QDir::Hidden);
    found.sort();
    kept.sort();
    QCOMPARE(found, kept);
}

QTEST_MAIN(StoreRuntimeTest)
#include "tst_store_runtime.moc"
