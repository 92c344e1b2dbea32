/*
 * Checks that an installer manifest is decoded strictly and then validated against a product and a
 * site configuration. Each data row starts from validObject, replaces or removes one key, and
 * passes the result to verdict. verdict decodes the object, validates it, and reduces the outcome
 * to one word: "" for a pass, "decoding" for a DecodingError, or the kind of XeloWebsiteError.
 * decodesEveryField reads the decoded fields directly and checks that a decoding error does not
 * echo the body.
 */
#include "store/Models.h"
#include "website/WebsiteInstallerManifest.h"
#include "website/XeloWebsiteConfiguration.h"
#include "website/XeloWebsiteError.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
// The product that manifests are validated against. Its id "aurora" and version "2.4.1" are the
// values that validObject's product_id and version must match, so changing either here makes the
// "valid" row fail with integrity.
CorvexaProduct product() {
    CorvexaProduct result(QStringLiteral("aurora"), QStringLiteral("Aurora"), {}, {}, std::nullopt,
                          QStringLiteral("2.4.1"), 120, XeloPluginArtwork::generic, {});
    return result;
}

// A manifest that passes both stages: 64 lower-case hex digits, https on the configuration's host,
// and a .pkg name. The extra "unlisted" key does not stop decoding, and the "valid" row keeps it
// as 1.
QJsonObject validObject() {
    return QJsonObject{
        {QStringLiteral("product_id"), QStringLiteral("aurora")},
        {QStringLiteral("version"), QStringLiteral("2.4.1")},
        {QStringLiteral("filename"), QStringLiteral("Aurora-2.4.1.pkg")},
        {QStringLiteral("bytes"), 1024},
        {QStringLiteral("sha256"), QString(64, u'a')},
        {QStringLiteral("download_url"),
         QStringLiteral("https://www.quandrel.example/files/aurora.pkg")},
        {QStringLiteral("receipt_id"), QStringLiteral("com.quandrel.aurora")},
        {QStringLiteral("unlisted"), true},
    };
}

// Which check a manifest fails, or "" when it passes.
QString verdict(const QJsonObject& object) {
    // The base URL fixes the scheme, host and port that download_url must share. The rows "other
    // host", "other port" and "plain http" each differ from it in exactly one of these.
    const XeloWebsiteConfiguration configuration(QStringLiteral("https://www.quandrel.example/"));
    try {
        WebsiteInstallerManifest::decode(QJsonDocument(object).toJson())
            .validate(product(), configuration);
        return {};
    } catch (const XeloWebsiteError& error) {
        // Any other error kind maps to "other", so no row can pass by accident if validation
        // starts throwing a different kind.
        return error.kind() == XeloWebsiteError::Case::integrity ? QStringLiteral("integrity")
               : error.kind() == XeloWebsiteError::Case::installerType
                   ? QStringLiteral("installerType")
                   : QStringLiteral("other");
    } catch (const DecodingError&) {
        return QStringLiteral("decoding");
    }
}
} // namespace

// The manifest is decoded strictly and proves the file belongs to the product's latest version.
class InstallerManifestTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void judgesManifests_data();
    void judgesManifests();
    void decodesEveryField();
};

// Each row names one key of validObject and the value to put there; an undefined value means the
// key is removed. An empty expected string means the manifest passes both stages.
void InstallerManifestTest::judgesManifests_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("expected");
    const auto undefined = QJsonValue(QJsonValue::Undefined);
    QTest::newRow("valid") << "unlisted" << QJsonValue(1) << "";
    QTest::newRow("missing receipt id") << "receipt_id" << undefined << "decoding";
    QTest::newRow("bytes as text") << "bytes" << QJsonValue("1024") << "decoding";
    // A fraction is refused while decoding, before any range check, just as a numeric string is.
    QTest::newRow("bytes with a fraction") << "bytes" << QJsonValue(10.5) << "decoding";
    QTest::newRow("download url that is no URL")
        << "download_url" << QJsonValue("https://exa mple/%zz") << "decoding";
    // The id is compared exactly: "Aurora" is the product's display name, not its id, so it fails.
    QTest::newRow("other product") << "product_id" << QJsonValue("Aurora") << "integrity";
    QTest::newRow("other version") << "version" << QJsonValue("2.4.0") << "integrity";
    // The size limits are inclusive: 1 byte passes, and so does 10 GiB (10 × 1024³ =
    // 10,737,418,240 bytes). Zero and one byte over the limit both fail.
    QTest::newRow("0 bytes") << "bytes" << QJsonValue(0) << "integrity";
    QTest::newRow("1 byte") << "bytes" << QJsonValue(1) << "";
    QTest::newRow("10 GiB") << "bytes" << QJsonValue(qint64(10'737'418'240)) << "";
    QTest::newRow("10 GiB and 1") << "bytes" << QJsonValue(qint64(10'737'418'241)) << "integrity";
    // The digest must be exactly 64 lower-case hex characters with nothing after them.
    QTest::newRow("upper-case digest") << "sha256" << QJsonValue(QString(64, u'A')) << "integrity";
    QTest::newRow("63 digits") << "sha256" << QJsonValue(QString(63, u'a')) << "integrity";
    QTest::newRow("65 digits") << "sha256" << QJsonValue(QString(65, u'a')) << "integrity";
    QTest::newRow("digest with a newline")
        << "sha256" << QJsonValue(QString(64, u'a') + u'\n') << "integrity";
    QTest::newRow("other host") << "download_url" << QJsonValue("https://cdn.example/a.pkg")
                                << "integrity";
    QTest::newRow("other port") << "download_url"
                                << QJsonValue("https://www.quandrel.example:8443/a.pkg")
                                << "integrity";
    QTest::newRow("plain http") << "download_url" << QJsonValue("http://www.quandrel.example/a")
                                << "integrity";
    QTest::newRow("with a user") << "download_url"
                                 << QJsonValue("https://eve@www.quandrel.example/a.pkg")
                                 << "integrity";
    // The host is matched without regard to case, an explicit 443 counts as the https default, and
    // the path is not checked.
    QTest::newRow("host in other case, port 443 spelled out")
        << "download_url" << QJsonValue("https://WWW.Quandrel.example:443/any/path") << "";
    // Only pkg and dmg are accepted, in any case. A name with no dot, such as "pkg", has no
    // extension at all.
    QTest::newRow("upper-case PKG") << "filename" << QJsonValue("Aurora.PKG") << "";
    QTest::newRow("disk image") << "filename" << QJsonValue("Aurora.dmg") << "";
    QTest::newRow("zip") << "filename" << QJsonValue("Aurora.zip") << "installerType";
    QTest::newRow("no extension") << "filename" << QJsonValue("pkg") << "installerType";
}

void InstallerManifestTest::judgesManifests() {
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(QString, expected);
    // Each row starts from a fresh valid object, so a failure can only come from the one key that
    // row changes.
    auto object = validObject();
    if (value.isUndefined())
        object.remove(key);
    else
        object[key] = value;
    QCOMPARE(verdict(object), expected);
}

void InstallerManifestTest::decodesEveryField() {
    auto object = validObject();
    // The upper-case name shows that fileExtension lower-cases its result: "Aurora.PKG" gives
    // "pkg".
    object[QStringLiteral("filename")] = QStringLiteral("Aurora.PKG");
    const auto manifest = WebsiteInstallerManifest::decode(QJsonDocument(object).toJson());
    QCOMPARE(manifest.productId, QStringLiteral("aurora"));
    QCOMPARE(manifest.bytes, 1024);
    QCOMPARE(manifest.downloadUrl,
             QUrl(QStringLiteral("https://www.quandrel.example/files/aurora.pkg")));
    QCOMPARE(manifest.receiptId, QStringLiteral("com.quandrel.aurora"));
    QCOMPARE(manifest.fileExtension(), QStringLiteral("pkg"));
    // A decoding error never repeats the body, which may carry secrets.
    try {
        (void)WebsiteInstallerManifest::decode("{\"token\":\"secret-value\"}");
        // The body lacks every required key, so decode must throw before this line is reached.
        QFAIL("decoded a manifest without its keys");
    } catch (const DecodingError& error) {
        QVERIFY(!error.description().contains(u"secret"));
    }
}

QTEST_GUILESS_MAIN(InstallerManifestTest)
#include "tst_installer_manifest.moc"
