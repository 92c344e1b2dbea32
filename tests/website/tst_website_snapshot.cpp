/*
 * Tests how the snapshot JSON is decoded, how products and stories map to program types, which
 * image and story links survive, and how installed versions come from an external receipt tool.
 * Shell scripts written into a temporary folder at initTestCase play the receipt tool: one answers
 * by id prefix and logs its arguments, so a test can see whether any process ran. The other wraps
 * it and logs starts and ends, which mostAtOnce turns into peak overlap. The last test drives a
 * full fetch through WebsiteRig with the fake tool.
 */
#include "FakeWebsite.h"
#include "TaskProbe.h"
#include "TestCertificates.h"
#include "WebsiteRig.h"
#include "website/PackageReceipts.h"
#include "website/WebsiteSnapshot.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace {
QByteArray json(const QJsonObject& object) {
    return QJsonDocument(object).toJson();
}

// The sample snapshot with one member of its first product (or story) replaced or removed.
QJsonObject withProductMember(const QString& list, const QString& key, const QJsonValue& value) {
    // An undefined value removes the key; any other value, null included, is stored.
    auto snapshot = FakeWebsite::sampleSnapshot();
    auto items = snapshot.value(list).toArray();
    auto item = items.first().toObject();
    if (value.isUndefined())
        item.remove(key);
    else
        item.insert(key, value);
    // JSON values are copies, so the edited item and list must be written back into the snapshot.
    items.replace(0, item);
    snapshot.insert(list, items);
    return snapshot;
}

// Receipt property list: %1 is the package id, %2 the element used for the version (opening and
// closing tags), %3 the version itself.
const QString kPlist = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
    "<key>pkgid</key><string>%1</string><key>pkg-version</key><%2>%3</%2></dict></plist>");

// A stand-in receipt tool that notes every call in `log` and answers by the id's prefix.
QString writeFakeTool(const QString& folder, const QString& log) {
    const auto path = folder + QStringLiteral("/pkgutil");
    QFile script(path);
    // An empty path tells initTestCase that the script could not be written.
    if (!script.open(QIODevice::WriteOnly))
        return {};
    // Logs its arguments, then answers by the id in $2: valid plist, a plist with an integer
    // version, non-plist text, a valid plist with a failing exit, or failure with no output.
    script.write(
        QStringLiteral("#!/bin/sh\n"
                       "echo \"$@\" >> '%1'\n"
                       "case \"$2\" in\n"
                       "  com.ok.*) printf '%s' '%2' ;;\n"
                       "  com.number.*) printf '%s' '%3' ;;\n"
                       "  com.garbage.*) echo 'pkg-version: 1.0' ;;\n"
                       "  com.failing.*) printf '%s' '%2'; exit 1 ;;\n"
                       "  *) exit 1 ;;\n"
                       "esac\n")
            .arg(log,
                 kPlist.arg(QStringLiteral("x"), QStringLiteral("string"), QStringLiteral("1.4.2")),
                 kPlist.arg(QStringLiteral("x"), QStringLiteral("integer"), QStringLiteral("3")))
            .toUtf8());
    script.close();
    // Owner-only execute permission lets the service run the script.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Wraps the fake tool: notes "+" when a run starts and "-" when it ends, takes a while for ids
// with "slow" in them and never ends for "com.hung." ones.
QString writeCountingTool(const QString& folder, const QString& tool, const QString& log) {
    const auto path = folder + QStringLiteral("/pkgutil-counting");
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    // Logs "+", waits by id, runs the fake tool with the same arguments, keeps its exit status and
    // logs "-"; a hung id execs sleep, so its "-" never comes.
    script.write(QStringLiteral("#!/bin/sh\n"
                                "echo + >> '%1'\n"
                                "case \"$2\" in\n"
                                "  com.hung.*) exec sleep 60 ;;\n"
                                "  *slow*) sleep 0.3 ;;\n"
                                "  *) sleep 0.05 ;;\n"
                                "esac\n"
                                "'%2' \"$@\"\n"
                                "status=$?\n"
                                "echo - >> '%1'\n"
                                "exit $status\n")
                     .arg(log, tool)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The most runs under way at once, from a log of "+" and "-" lines.
int mostAtOnce(const QString& log) {
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    int running = 0;
    int most = 0;
    for (const auto& line : file.readAll().split('\n')) {
        // Worked example: "+", "+", "-", "+", "-", "-" peaks at 2; empty and other lines leave the
        // count alone.
        running += line == "+" ? 1 : line == "-" ? -1 : 0;
        most = std::max(most, running);
    }
    return most;
}
} // namespace

// The snapshot as the website sends it, and what the program makes of it.
class WebsiteSnapshotTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void decodingFailsOnMissingOrMistypedMembers_data();
    void decodingFailsOnMissingOrMistypedMembers();
    void productMappingDropsWhatItCannotTrust();
    void imageLinksNeedHTTPSAsWritten_data();
    void imageLinksNeedHTTPSAsWritten();
    void newsLinksStayOnTheWebsitesOrigin_data();
    void newsLinksStayOnTheWebsitesOrigin();
    void receiptIDsOutsideThePatternStartNoProcess_data();
    void receiptIDsOutsideThePatternStartNoProcess();
    void receiptToolAnswersDecideTheInstalledVersion_data();
    void receiptToolAnswersDecideTheInstalledVersion();
    void bundledReceiptToolReadsTheReceiptsFolder();
    void receiptsSideBySideKeepOrderAndBound_data();
    void receiptsSideBySideKeepOrderAndBound();
    void fetchedSnapshotKeepsOrderAndInstalledVersions();

private:
    // Deleted with its contents when the test object is destroyed.
    QTemporaryDir m_folder;
    // Call log of the fake tool; tests remove it to see whether a later call ran the tool.
    QString m_log;
    // Path of the fake tool, empty if it couldn't be written.
    QString m_tool;
};

void WebsiteSnapshotTest::initTestCase() {
    trustTestCertificateAuthority();
    QVERIFY(m_folder.isValid());
    m_log = m_folder.filePath(QStringLiteral("calls.log"));
    m_tool = writeFakeTool(m_folder.path(), m_log);
    QVERIFY(!m_tool.isEmpty());
}

void WebsiteSnapshotTest::decodingFailsOnMissingOrMistypedMembers_data() {
    QTest::addColumn<QJsonObject>("snapshot");
    QTest::addColumn<bool>("decodes");
    const auto products = QStringLiteral("products");
    const auto news = QStringLiteral("news");
    auto noNews = FakeWebsite::sampleSnapshot();
    noNews.remove(news);
    auto noEmail = FakeWebsite::sampleSnapshot();
    noEmail.insert(QStringLiteral("account"), QJsonObject{{"name", "Ada"}});
    QTest::newRow("sample") << FakeWebsite::sampleSnapshot() << true;
    // The artwork link is optional and may be null.
    QTest::newRow("no artwork_url") << withProductMember(products, "artwork_url", {}) << true;
    QTest::newRow("null artwork_url")
        << withProductMember(products, "artwork_url", QJsonValue::Null) << true;
    QTest::newRow("no news key") << noNews << false;
    QTest::newRow("no account email") << noEmail << false;
    QTest::newRow("no receipt_id") << withProductMember(products, "receipt_id", {}) << false;
    // Megabytes must be a JSON integer: text and fractions are refused.
    QTest::newRow("megabytes as text")
        << withProductMember(products, "download_megabytes", "148") << false;
    QTest::newRow("megabytes with fraction")
        << withProductMember(products, "download_megabytes", 1.5) << false;
    QTest::newRow("availability as text")
        << withProductMember(products, "download_available", "true") << false;
    // A single non-text format fails the whole snapshot.
    QTest::newRow("format not text")
        << withProductMember(products, "formats", QJsonArray{"VST3", 3}) << false;
    QTest::newRow("note without detail")
        << withProductMember(products, "release_notes", QJsonArray{QJsonObject{{"title", "x"}}})
        << false;
    // A string that doesn't parse as a URL fails decoding, not just mapping.
    QTest::newRow("artwork_url not a URL")
        << withProductMember(products, "artwork_url", "https://exa mple.com/a.png") << false;
    QTest::newRow("news url a number") << withProductMember(news, "url", 4) << false;
    QTest::newRow("news body not a list") << withProductMember(news, "body", "One.") << false;
}

void WebsiteSnapshotTest::decodingFailsOnMissingOrMistypedMembers() {
    QFETCH(QJsonObject, snapshot);
    QFETCH(bool, decodes);
    // Passes only if decoding throws DecodingError exactly when the row expects failure; the
    // decoded value itself is discarded.
    try {
        (void)WebsiteSnapshot::decoded(json(snapshot));
        QVERIFY(decodes);
    } catch (const DecodingError& error) {
        QVERIFY2(!decodes, qPrintable(error.description()));
    }
}

void WebsiteSnapshotTest::productMappingDropsWhatItCannotTrust() {
    // The duplicate, the lower-case spelling and the unknown name together leave a single vst3
    // entry.
    auto wire = withProductMember(QStringLiteral("products"), QStringLiteral("formats"),
                                  QJsonArray{"VST3", "VST3", "vst3", "Rack Extension"});
    auto products = wire.value("products").toArray();
    auto product = products.first().toObject();
    // An unknown artwork name maps to the generic artwork.
    product.insert("artwork", "hologram");
    products.replace(0, product);
    wire.insert("products", products);
    // Mapping with nullopt means no installed version is known.
    const auto mapped = WebsiteSnapshot::decoded(json(wire)).products.first().mapped(std::nullopt);
    QCOMPARE(mapped.supportedFormats, XeloPluginFormats{XeloPluginFormat::vst3});
    QCOMPARE(mapped.artwork, XeloPluginArtwork::generic);
    QCOMPARE(mapped.installedVersion, std::nullopt);
    QCOMPARE(mapped.releaseNotes, QList<XeloReleaseNote>{XeloReleaseNote("Faster", "Less CPU.")});
    QCOMPARE(mapped.receiptID, QStringLiteral("com.quandrel.pkg.magnatrel"));
}

void WebsiteSnapshotTest::imageLinksNeedHTTPSAsWritten_data() {
    QTest::addColumn<QJsonValue>("link");
    QTest::addColumn<bool>("kept");
    // The scheme must be lower-case https as written: capitals and scheme-relative links are
    // dropped, and null means no image.
    QTest::newRow("https") << QJsonValue("https://cdn.example/a.png") << true;
    QTest::newRow("http") << QJsonValue("http://cdn.example/a.png") << false;
    QTest::newRow("HTTPS in capitals") << QJsonValue("HTTPS://cdn.example/a.png") << false;
    QTest::newRow("no scheme") << QJsonValue("//cdn.example/a.png") << false;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
}

void WebsiteSnapshotTest::imageLinksNeedHTTPSAsWritten() {
    QFETCH(QJsonValue, link);
    QFETCH(bool, kept);
    // The same link goes into the product artwork and the first story's image, and both must
    // follow the same rule.
    auto wire = withProductMember(QStringLiteral("products"), QStringLiteral("artwork_url"), link);
    auto news = wire.value("news").toArray();
    auto story = news.first().toObject();
    story.insert("image_url", link);
    news.replace(0, story);
    wire.insert("news", news);
    const auto decoded = WebsiteSnapshot::decoded(json(wire));
    const XeloWebsiteConfiguration site(QStringLiteral("https://www.quandrel.example/"));
    QCOMPARE(decoded.products.first().mapped(std::nullopt).artworkURL.has_value(), kept);
    QCOMPARE(decoded.news.first().mapped(site).imageURL.has_value(), kept);
}

void WebsiteSnapshotTest::newsLinksStayOnTheWebsitesOrigin_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("kept");
    // Host case and an explicit default port 443 don't matter; any user info, even empty, another
    // port or host, plain http or a capitalised scheme drops the link.
    QTest::newRow("own origin, any path") << "https://www.quandrel.example/news/1?x#y" << true;
    QTest::newRow("own origin, port 443, host in capitals")
        << "https://WWW.quandrel.example:443/news" << true;
    QTest::newRow("other host") << "https://evil.example/news" << false;
    QTest::newRow("other port") << "https://www.quandrel.example:8443/news" << false;
    QTest::newRow("plain http") << "http://www.quandrel.example/news" << false;
    QTest::newRow("user name") << "https://ada@www.quandrel.example/news" << false;
    QTest::newRow("empty user") << "https://@www.quandrel.example/news" << false;
    QTest::newRow("scheme in capitals") << "HTTPS://www.quandrel.example/news" << false;
}

void WebsiteSnapshotTest::newsLinksStayOnTheWebsitesOrigin() {
    QFETCH(QString, link);
    QFETCH(bool, kept);
    const auto wire = withProductMember(QStringLiteral("news"), QStringLiteral("url"), link);
    const XeloWebsiteConfiguration site(QStringLiteral("https://www.quandrel.example/"));
    const auto article = WebsiteSnapshot::decoded(json(wire)).news.first().mapped(site);
    QCOMPARE(article.url.has_value(), kept);
}

void WebsiteSnapshotTest::receiptIDsOutsideThePatternStartNoProcess_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("allowed");
    // "com.ok." is 7 characters, so 7 + 173 = 180 is allowed and 181 is refused.
    QTest::newRow("180 characters") << QStringLiteral("com.ok.") + QString(173, u'a') << true;
    QTest::newRow("181 characters") << QStringLiteral("com.ok.") + QString(174, u'a') << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("space") << QStringLiteral("com.ok.a b") << false;
    QTest::newRow("slash") << QStringLiteral("com.ok.a/b") << false;
    QTest::newRow("trailing newline") << QStringLiteral("com.ok.ab\n") << false;
    // A leading hyphen still fits the allowed pattern.
    QTest::newRow("option-like") << QStringLiteral("--help") << true;
}

void WebsiteSnapshotTest::receiptIDsOutsideThePatternStartNoProcess() {
    QFETCH(QString, id);
    QFETCH(bool, allowed);
    // The log appears again only if the tool actually ran.
    QFile::remove(m_log);
    TaskProbe<std::optional<QString>> probe(
        [&] { return PackageReceipts::installedVersion(id, m_tool); });
    QTRY_VERIFY(probe.finished());
    QCOMPARE(PackageReceipts::isAllowedID(id), allowed);
    QCOMPARE(QFile::exists(m_log), allowed);
    // Only com.ok. ids get a version from the fake; a refused one gets none without any run.
    if (id.startsWith(u"com.ok."))
        QCOMPARE(probe.value(),
                 allowed ? std::optional<QString>(QStringLiteral("1.4.2")) : std::nullopt);
}

void WebsiteSnapshotTest::receiptToolAnswersDecideTheInstalledVersion_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("tool");    // empty: the fake
    QTest::addColumn<QString>("version"); // empty: none
    QTest::newRow("receipt") << "com.ok.magnatrel" << QString() << "1.4.2";
    QTest::newRow("no receipt") << "com.missing.magnatrel" << QString() << QString();
    // A failing exit discards the answer, even a valid plist.
    QTest::newRow("plist but failing exit") << "com.failing.x" << QString() << QString();
    // An integer version is not accepted as a version string.
    QTest::newRow("version not text") << "com.number.x" << QString() << QString();
    QTest::newRow("not a property list") << "com.garbage.x" << QString() << QString();
    // A missing tool yields no version rather than an error.
    QTest::newRow("tool missing") << "com.ok.x"
                                  << "/nonexistent/pkgutil" << QString();
}

void WebsiteSnapshotTest::receiptToolAnswersDecideTheInstalledVersion() {
    QFETCH(QString, id);
    QFETCH(QString, tool);
    QFETCH(QString, version);
    TaskProbe<std::optional<QString>> probe(
        [&] { return PackageReceipts::installedVersion(id, tool.isEmpty() ? m_tool : tool); });
    QTRY_VERIFY(probe.finished());
    QCOMPARE(probe.value(), version.isEmpty() ? std::nullopt : std::optional<QString>(version));
}

void WebsiteSnapshotTest::bundledReceiptToolReadsTheReceiptsFolder() {
    QTemporaryDir data;
    // Receipts live under XDG_DATA_HOME, one file per id.
    QVERIFY(QDir().mkpath(data.filePath("Quandrel/Corvexa/Receipts")));
    QFile receipt(data.filePath("Quandrel/Corvexa/Receipts/com.quandrel.pkg.glowmere.receipt"));
    QVERIFY(receipt.open(QIODevice::WriteOnly));
    // The file's text minus its trailing newline becomes the version; "<&>" shows it is taken
    // literally, not parsed as a property list.
    receipt.write("3.0.1 <&>\n");
    receipt.close();
    const auto previous = qgetenv("XDG_DATA_HOME");
    // Points XDG_DATA_HOME at the temporary folder while both lookups run, then puts the previous
    // value back.
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    // Path of the built receipt tool, set by the build.
    const QString tool = QStringLiteral(CORVEXA_PKGUTIL);
    TaskProbe<std::optional<QString>> found(
        [&] { return PackageReceipts::installedVersion("com.quandrel.pkg.glowmere", tool); });
    TaskProbe<std::optional<QString>> missing(
        [&] { return PackageReceipts::installedVersion("com.quandrel.pkg.other", tool); });
    QTRY_VERIFY(found.finished() && missing.finished());
    qputenv("XDG_DATA_HOME", previous);
    QCOMPARE(found.value(), std::optional<QString>(QStringLiteral("3.0.1 <&>")));
    QCOMPARE(missing.value(), std::nullopt);
}

void WebsiteSnapshotTest::receiptsSideBySideKeepOrderAndBound_data() {
    QTest::addColumn<int>("concurrency");
    QTest::newRow("one at a time") << 1;
    QTest::newRow("three at a time") << 3;
    // More lanes than the nine ids.
    QTest::newRow("more lanes than ids") << 64;
}

void WebsiteSnapshotTest::receiptsSideBySideKeepOrderAndBound() {
    QFETCH(int, concurrency);
    // Each row writes its own log, so peak overlap is counted per row.
    const auto log = m_folder.filePath(QStringLiteral("runs-%1.log").arg(concurrency));
    const auto tool = writeCountingTool(m_folder.path(), m_tool, log);
    // Slow ones first, so that later ids finish before earlier ones; the hung one starts last.
    const QStringList ids{"com.ok.slow1",  "com.missing.slow2", "com.ok.a",
                          "com.failing.b", "not allowed",       "com.garbage.c",
                          "com.number.d",  "com.ok.e",          "com.hung.f"};
    // Results come back in input order, whatever order the runs finish in; "not allowed" contains
    // a space and starts no run.
    const QList<std::optional<QString>> expected{"1.4.2",      std::nullopt, "1.4.2",
                                                 std::nullopt, std::nullopt, std::nullopt,
                                                 std::nullopt, "1.4.2",      std::nullopt};
    // The hung id never ends on its own, so finishing within 20 s shows its run is stopped, and
    // its slot holds none.
    TaskProbe<QList<std::optional<QString>>> probe(
        [&] { return PackageReceipts::installedVersions(ids, tool, {}, concurrency, 1500ms); });
    QTRY_VERIFY_WITH_TIMEOUT(probe.finished(), 20'000);
    QVERIFY2(!probe.failed(), qPrintable(probe.errorText()));
    QCOMPARE(probe.value(), expected);
    // Peak overlap never exceeds the allowed lanes, and with more than one lane the runs must
    // actually overlap.
    QVERIFY(mostAtOnce(log) <= concurrency);
    if (concurrency > 1)
        QVERIFY2(mostAtOnce(log) > 1, "the runs never overlapped");
}

void WebsiteSnapshotTest::fetchedSnapshotKeepsOrderAndInstalledVersions() {
    // The fake tool answers receipts, so installed versions come from its prefix rules.
    WebsiteRig rig({}, {m_tool, QString()});
    rig.saveSession(rig.website.issueSession(rig.now));
    // Product and story ids run in reverse alphabetical order, so any sorting would show up in the
    // result.
    auto first = FakeWebsite::sampleProduct("b-first");
    first.insert("receipt_id", "com.ok.first");
    auto second = FakeWebsite::sampleProduct("a-second");
    second.insert("receipt_id", "com.missing.second");
    auto snapshot = FakeWebsite::sampleSnapshot();
    snapshot.insert("products", QJsonArray{first, second});
    snapshot.insert("news", QJsonArray{FakeWebsite::sampleNews("z"), FakeWebsite::sampleNews("a")});
    rig.website.setSnapshot(snapshot);
    TaskProbe<CorvexaSnapshot> probe([&] { return rig.service.fetchSnapshot({}); });
    AWAIT_PROBE(probe);
    QVERIFY2(!probe.failed(), qPrintable(probe.errorText()));
    const auto& result = probe.value();
    QCOMPARE(result.products.size(), 2);
    // The website's order is kept, and each product keeps its own installed version: com.ok gives
    // 1.4.2, com.missing gives none.
    QCOMPARE(result.products[0].id, QStringLiteral("b-first"));
    QCOMPARE(result.products[0].installedVersion, std::optional<QString>("1.4.2"));
    QCOMPARE(result.products[1].installedVersion, std::nullopt);
    QVERIFY(result.news.has_value());
    QCOMPARE(result.news->size(), 2);
    QCOMPARE(result.news->at(0).id, QStringLiteral("z"));
}

QTEST_GUILESS_MAIN(WebsiteSnapshotTest)
#include "tst_website_snapshot.moc"
