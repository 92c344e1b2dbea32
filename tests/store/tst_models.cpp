/*
 * Tests the value types of store/Models.h and the version order of store/VersionOrder.h without a
 * GUI. Table-driven rows pin exact raw-value parsing, name parsing, version ordering, update
 * detection and preference decoding. The other tests check constructor defaults, install-phase
 * equality, sheet ids and the fixed demo catalogue. The catalogue order and install flags checked
 * here are the ones the demo-service tests rely on when they index demoProducts().
 */
#include "store/Models.h"
#include "store/VersionOrder.h"

#include <QTest>

class ModelsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rawValuesMatchExactly_data();
    void rawValuesMatchExactly();
    void pagesListInOrderWithTitles();
    void initialsAndFirstName_data();
    void initialsAndFirstName();
    void versionsCompareNumerically_data();
    void versionsCompareNumerically();
    void hasUpdateNeedsAnOlderInstalledVersion_data();
    void hasUpdateNeedsAnOlderInstalledVersion();
    void newProductTakesItsDefaults();
    void preferencesDecodeOnlyWhenComplete_data();
    void preferencesDecodeOnlyWhenComplete();
    void preferencesRoundTrip();
    void installPhaseEqualityAndBusy();
    void sheetIdentities();
    void sampleCatalogueHoldsTheDemoData();
};

void ModelsTest::rawValuesMatchExactly_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isPage");
    QTest::addColumn<bool>("isArtwork");
    QTest::addColumn<bool>("isFormat");
    // Matching is exact and case-sensitive. A format's raw value is its full display text, so
    // "Audio Units" parses while "AU" and "vst3" do not, and none of these rows parses as more
    // than one of the three types.
    QTest::newRow("page") << "overview" << true << false << false;
    QTest::newRow("page capitalised") << "Overview" << false << false << false;
    QTest::newRow("artwork") << "generic" << false << true << false;
    QTest::newRow("artwork capitalised") << "Generic" << false << false << false;
    QTest::newRow("format") << "VST3" << false << false << true;
    QTest::newRow("format lower case") << "vst3" << false << false << false;
    QTest::newRow("format abbreviation") << "AU" << false << false << false;
    QTest::newRow("format with space") << "Audio Units" << false << false << true;
}

void ModelsTest::rawValuesMatchExactly() {
    QFETCH(QString, text);
    QFETCH(bool, isPage);
    QFETCH(bool, isArtwork);
    QFETCH(bool, isFormat);
    QCOMPARE(fromRawValue<CorvexaPage>(text).has_value(), isPage);
    QCOMPARE(fromRawValue<XeloPluginArtwork>(text).has_value(), isArtwork);
    QCOMPARE(fromRawValue<XeloPluginFormat>(text).has_value(), isFormat);
    // A parsed format must give back the very text it came from.
    if (isFormat)
        QCOMPARE(rawValue(*fromRawValue<XeloPluginFormat>(text)), text);
}

void ModelsTest::pagesListInOrderWithTitles() {
    QStringList titles;
    QStringList raw;
    // allCases must list the pages in this order, and each page's title differs from its raw value
    // (for example products becomes "My products").
    for (const auto page : allCases<CorvexaPage>()) {
        titles << title(page);
        raw << rawValue(page);
    }
    QCOMPARE(raw, QStringList({"overview", "products", "updates", "news", "settings"}));
    QCOMPARE(titles, QStringList({"Overview", "My products", "Updates", "News", "Settings"}));
    // The filter's raw value is its display text rather than a lower-case key.
    QCOMPARE(rawValue(XeloProductFilter::all), QStringLiteral("All products"));
}

void ModelsTest::initialsAndFirstName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");
    QTest::addColumn<QString>("firstName");
    // Only single spaces split words. Initials take the first character of each of the first two
    // non-empty words, and firstName is the text before the first space. So " first  second" still
    // gives "fs" but an empty first name, and a tab stays inside a word.
    QTest::newRow("three words") << "First Second Third"
                                 << "FS"
                                 << "First";
    QTest::newRow("spaces around") << " first  second"
                                   << "fs"
                                   << "";
    QTest::newRow("single") << "Single"
                            << "S"
                            << "Single";
    QTest::newRow("two spaces inside") << "First  Second"
                                       << "FS"
                                       << "First";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("spaces only") << "  "
                                 << ""
                                 << "";
    QTest::newRow("tab is no separator") << "A\tB C"
                                         << "AC"
                                         << "A\tB";
    // As the row name says, initials must take whole characters: the expected initial keeps the
    // escaped bytes after the E together with it.
    QTest::newRow("whole characters")
        << QString::fromUtf8("E\xCC\x81mile Zola") << QString::fromUtf8("E\xCC\x81Z")
        << QString::fromUtf8("E\xCC\x81mile");
    QTest::newRow("demo account") << CorvexaAccount::demo.name << "OQ"
                                  << "Orsel";
}

void ModelsTest::initialsAndFirstName() {
    QFETCH(QString, name);
    QFETCH(QString, initials);
    QFETCH(QString, firstName);
    // Only the name matters to these checks; the second field is the same in every row.
    const CorvexaAccount account{name, QStringLiteral("x@example.com")};
    QCOMPARE(account.initials(), initials);
    QCOMPARE(account.firstName(), firstName);
}

void ModelsTest::versionsCompareNumerically_data() {
    QTest::addColumn<QString>("lhs");
    QTest::addColumn<QString>("rhs");
    QTest::addColumn<int>("order");
    // Digit runs compare by numeric value whatever their length or leading zeros: 1.01 equals 1.1,
    // and forty-digit runs still compare exactly. Other characters compare by code, a digit sorts
    // before a letter, a version that is a prefix of another sorts first, and the empty string
    // sorts below "0".
    QTest::newRow("digit runs by value") << "1.10"
                                         << "1.9" << 1;
    QTest::newRow("equal") << "1.2"
                           << "1.2" << 0;
    QTest::newRow("prefix orders first") << "1.4"
                                         << "1.4.0" << -1;
    QTest::newRow("longer major") << "10.0"
                                  << "2.0" << 1;
    QTest::newRow("leading zeros") << "1.01"
                                   << "1.1" << 0;
    QTest::newRow("letters by code") << "1.0b"
                                     << "1.0a" << 1;
    QTest::newRow("digit before letter") << "1.0"
                                         << "1.a" << -1;
    QTest::newRow("forty digits") << "1.9999999999999999999999999999999999999999"
                                  << "1.10000000000000000000000000000000000000000" << -1;
    QTest::newRow("forty digits equal but last")
        << "2.1234567890123456789012345678901234567891"
        << "2.1234567890123456789012345678901234567890" << 1;
    QTest::newRow("empty") << ""
                           << "0" << -1;
}

void ModelsTest::versionsCompareNumerically() {
    QFETCH(QString, lhs);
    QFETCH(QString, rhs);
    QFETCH(int, order);
    // Each pair is compared both ways and only the sign is checked, so the comparison must be
    // antisymmetric while free to return any magnitude.
    const auto forward = compareVersionsNumerically(lhs, rhs);
    const auto backward = compareVersionsNumerically(rhs, lhs);
    QCOMPARE(forward < 0 ? -1 : forward > 0 ? 1 : 0, order);
    QCOMPARE(backward < 0 ? -1 : backward > 0 ? 1 : 0, -order);
}

void ModelsTest::hasUpdateNeedsAnOlderInstalledVersion_data() {
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<bool>("hasUpdate");
    // An update needs an installed version that orders strictly before the latest by the numeric
    // order above, so 1.9 is older than 1.10. An empty installed string still counts as installed
    // and as older than 1.0.
    QTest::newRow("newer") << "1.3"
                           << "1.4" << true;
    QTest::newRow("numeric") << "1.9"
                             << "1.10" << true;
    QTest::newRow("same") << "1.2"
                          << "1.2" << false;
    QTest::newRow("longer latest") << "1.4"
                                   << "1.4.0" << true;
    QTest::newRow("major") << "2.0"
                           << "10.0" << true;
    QTest::newRow("older latest") << "1.4"
                                  << "1.3" << false;
    QTest::newRow("empty installed") << ""
                                     << "1.0" << true;
}

void ModelsTest::hasUpdateNeedsAnOlderInstalledVersion() {
    QFETCH(QString, installed);
    QFETCH(QString, latest);
    QFETCH(bool, hasUpdate);
    // The installed QString becomes the optional installed version, so even the empty row counts
    // as installed.
    CorvexaProduct product(QStringLiteral("p"), {}, {}, {}, installed, latest, 1,
                           XeloPluginArtwork::generic, {});
    QVERIFY(product.isInstalled());
    QCOMPARE(product.hasUpdate(), hasUpdate);
    // With no installed version a product is neither installed nor has an update, whatever its
    // latest version.
    product.installedVersion.reset();
    QVERIFY(!product.isInstalled());
    QVERIFY(!product.hasUpdate());
}

void ModelsTest::newProductTakesItsDefaults() {
    // Built without optional fields: it must have no artwork URL, an empty receipt, a download
    // available and all three formats supported.
    const CorvexaProduct product(QStringLiteral("p"), QStringLiteral("P"), {}, {}, std::nullopt,
                                 QStringLiteral("1.0"), 10, XeloPluginArtwork::qx12, {});
    QVERIFY(!product.artworkURL);
    QVERIFY(product.receiptID.isEmpty());
    QVERIFY(product.downloadAvailable);
    QCOMPARE(product.supportedFormats, allPluginFormats());
    QCOMPARE(product.supportedFormats.size(), 3u);
}

void ModelsTest::preferencesDecodeOnlyWhenComplete_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("decodes");
    // head holds three of the five keys, and each row appends launchAtLogin and formats. Decoding
    // succeeds only with every key present and of the right JSON type and every format known;
    // extra keys are ignored and an empty formats array is accepted.
    const QByteArray head = R"("updateNotifications":true,"backgroundDownloads":false,)"
                            R"("productNews":true,)";
    QTest::newRow("complete") << "{" + head + R"("launchAtLogin":false,"formats":["AAX"]})" << true;
    QTest::newRow("extra key ignored")
        << "{" + head + R"("launchAtLogin":false,"formats":[],"theme":"dark"})" << true;
    QTest::newRow("missing launchAtLogin") << "{" + head + R"("formats":["AAX"]})" << false;
    QTest::newRow("null flag") << "{" + head + R"("launchAtLogin":null,"formats":[]})" << false;
    QTest::newRow("number for flag") << "{" + head + R"("launchAtLogin":0,"formats":[]})" << false;
    QTest::newRow("unknown format")
        << "{" + head + R"("launchAtLogin":false,"formats":["AU"]})" << false;
    QTest::newRow("format not text")
        << "{" + head + R"("launchAtLogin":false,"formats":[3]})" << false;
    QTest::newRow("formats not array")
        << "{" + head + R"("launchAtLogin":false,"formats":"AAX"})" << false;
    // The top level must be a JSON object; an array, non-JSON text or empty input all give no
    // value.
    QTest::newRow("array at top") << QByteArray("[]") << false;
    QTest::newRow("not json") << QByteArray("updateNotifications=1") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void ModelsTest::preferencesDecodeOnlyWhenComplete() {
    QFETCH(QByteArray, json);
    QFETCH(bool, decodes);
    const auto decoded = CorvexaPreferences::decoded(json);
    QCOMPARE(decoded.has_value(), decodes);
    if (decodes) {
        // Every decoding row shares head, so a decoded value must carry its false and true flags
        // through.
        QVERIFY(!decoded->backgroundDownloads);
        QVERIFY(decoded->productNews);
    }
}

void ModelsTest::preferencesRoundTrip() {
    // This JSON must equal a default-constructed value: all three formats, background downloads
    // on, product news off.
    const auto defaults = CorvexaPreferences::decoded(
        R"({"updateNotifications":true,"backgroundDownloads":true,"productNews":false,)"
        R"("launchAtLogin":false,"formats":["VST3","AAX","Audio Units"]})");
    QVERIFY(defaults);
    QCOMPARE(*defaults, CorvexaPreferences());

    const auto twice = CorvexaPreferences::decoded(
        R"({"updateNotifications":false,"backgroundDownloads":true,"productNews":false,)"
        R"("launchAtLogin":true,"formats":["AAX","AAX"]})");
    QVERIFY(twice);
    QCOMPARE(twice->formats, XeloPluginFormats{XeloPluginFormat::aax});

    CorvexaPreferences changed;
    changed.launchAtLogin = true;
    changed.formats.clear();
    // encoded() output must decode back to an equal value, including an empty format set.
    QCOMPARE(CorvexaPreferences::decoded(changed.encoded()), std::optional(changed));
}

void ModelsTest::installPhaseEqualityAndBusy() {
    // failed carries its message, and equality compares it, so failed("") is still distinct from
    // idle.
    QCOMPARE(XeloInstallPhase::failed(QStringLiteral("x")), XeloInstallPhase::failed("x"));
    QVERIFY(XeloInstallPhase::failed("x") != XeloInstallPhase::failed("y"));
    QVERIFY(XeloInstallPhase::failed("") != XeloInstallPhase::idle());
    // Of these eight phases only downloading, verifying and installing count as busy; failed,
    // ready, complete and handed-off do not.
    for (const auto& phase :
         {XeloInstallPhase::failed("x"), XeloInstallPhase::idle(), XeloInstallPhase::ready(),
          XeloInstallPhase::complete(), XeloInstallPhase::handedOff()})
        QVERIFY(!phase.isBusy());
    for (const auto& phase : {XeloInstallPhase::downloading(), XeloInstallPhase::verifying(),
                              XeloInstallPhase::installing()})
        QVERIFY(phase.isBusy());
}

void ModelsTest::sheetIdentities() {
    // Each sheet id is a kind prefix joined to its argument by a hyphen, except account, which has
    // no argument.
    QCOMPARE(CorvexaSheet::product("magnatrel").id(), QStringLiteral("product-magnatrel"));
    QCOMPARE(CorvexaSheet::releaseNotes("qx12").id(), QStringLiteral("release-qx12"));
    QCOMPARE(CorvexaSheet::account().id(), QStringLiteral("account"));
    QStringList articles;
    for (const auto& story : XeloNewsArticle::samples())
        articles << CorvexaSheet::article(story.id).id();
    // The article ids follow the order of the sample stories.
    QCOMPARE(articles, QStringList({"article-kaje", "article-qvo", "article-drums"}));
}

void ModelsTest::sampleCatalogueHoldsTheDemoData() {
    const auto& products = CorvexaProduct::demoProducts();
    // The demo catalogue holds four products in this order. The first and third have updates, the
    // fourth is not installed, and so cannot have an update either.
    QCOMPARE(products.size(), 4);
    QStringList ids;
    QList<bool> updates;
    QList<bool> installed;
    for (const auto& product : products) {
        ids << product.id;
        updates << product.hasUpdate();
        installed << product.isInstalled();
        QVERIFY(!product.artworkURL && product.receiptID.isEmpty() && product.downloadAvailable);
    }
    QCOMPARE(ids, QStringList({"magnatrel", "qx12", "glowmere", "bramblekit"}));
    QCOMPARE(updates, QList<bool>({true, false, true, false}));
    QCOMPARE(installed, QList<bool>({true, true, true, false}));
    QCOMPARE(products[0].downloadMegabytes, 248);
    QCOMPARE(
        products[2].releaseNotes.at(2),
        XeloReleaseNote("Stability improvements", "More dependable loading and session recall."));
    QCOMPARE(products[3].tagline, QStringLiteral("Your drums, larger than life."));
    QCOMPARE(CorvexaAccount::demo, (CorvexaAccount{"Orsel Quandrel", "Demo account"}));

    const auto& stories = XeloNewsArticle::samples();
    QCOMPARE(stories.size(), 3);
    QCOMPARE(stories[0].title, QStringLiteral("Magnatrel. A new chapter."));
    QCOMPARE(stories[2].category, QStringLiteral("TIPS & TECHNIQUES"));
    QCOMPARE(stories[1].body.size(), 2);
    // No sample story carries an image or a link.
    for (const auto& story : stories)
        QVERIFY(!story.imageURL && !story.url);
}

QTEST_GUILESS_MAIN(ModelsTest)
#include "tst_models.moc"
