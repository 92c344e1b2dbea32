#pragma once

#include "FakeWebsite.h"
#include "FetchingBrowser.h"
#include "MemoryCredentialStore.h"
#include "ScriptedTool.h"
#include "StoreHarness.h"
#include "TestCertificates.h"
#include "website/XeloWordPressService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A store over the real website service and the fake website, with a scripted assessment tool
// and the receipts tool, in a home folder of its own: the road of one update in website mode.
// The product is the fake website's sample product.
struct WebsiteStoreRig {
    static inline const QString product = QStringLiteral("magnatrel");
    static inline const QString receipt = QStringLiteral("com.quandrel.pkg.magnatrel");

    // Once per test program: the home folder and the trusted test authority.
    void prepareHome() {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
        trustTestCertificateAuthority();
    }

    // A fresh website, installed version 2.0.0, and a store over it, not yet signed in.
    void start(const QString& pkgutil) {
        website = std::make_unique<FakeWebsite>();
        spctl = std::make_unique<ScriptedTool>();
        writeReceipt(QStringLiteral("2.0.0"));
        service = std::make_shared<XeloWordPressService>(
            website->configuration(), std::make_shared<FetchingBrowser>(),
            std::make_shared<MemoryCredentialStore>(), nullptr,
            XeloWordPressService::Tools{pkgutil, spctl->path()});
        harness = std::make_unique<StoreHarness>(service, false);
    }

    void stop() {
        harness.reset();
        service.reset();
        website.reset();
        QDir(home.path() + QStringLiteral("/data")).removeRecursively();
    }

    // Serves a 512 KiB installer in small pieces and publishes it as version 2.1.0; `route`
    // other than the file's own names another address on the website.
    void publish(FakeInstallerFiles::Delivery delivery,
                 const QString& route = QStringLiteral("a.pkg")) {
        using namespace std::chrono_literals;
        const QByteArray content(512 * 1024, 'i');
        auto& files = website->files();
        files.add(QStringLiteral("a.pkg"), content);
        files.setThrottle(32 * 1024, 2ms);
        website->setManifest(
            product,
            FakeWebsite::manifestFor(
                product, QStringLiteral("2.1.0"), QStringLiteral("Magnatrel.pkg"), content,
                website->fileAddress(route == u"a.pkg" ? FakeInstallerFiles::path(route, delivery)
                                                       : route)));
    }

    void writeReceipt(const QString& version) {
        const QDir receipts(home.path() + QStringLiteral("/data/Quandrel/Corvexa/Receipts"));
        QVERIFY(receipts.mkpath(QStringLiteral(".")));
        QFile file(receipts.filePath(receipt + QStringLiteral(".receipt")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(version.toUtf8() + '\n');
    }

    QTemporaryDir home;
    std::unique_ptr<FakeWebsite> website;
    std::unique_ptr<ScriptedTool> spctl;
    std::shared_ptr<XeloWordPressService> service;
    std::unique_ptr<StoreHarness> harness;
};
