#include "website/XeloWebsiteConfiguration.h"
#include "website/XeloWebsiteError.h"

#include <QTest>

class WebsiteConfigurationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void validatesTheAddress_data();
    void validatesTheAddress();
    void keepsTheAddressAsWritten();
    void sameOrigin_data();
    void sameOrigin();
    void capitalSchemeMatchesNoLowerCaseCandidate();
    void errorTexts_data();
    void errorTexts();
    void signInConstants();
};

void WebsiteConfigurationTest::validatesTheAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "https://www.example.com" << true;
    QTest::newRow("port and path") << "https://www.example.com:8443/shop/" << true;
    QTest::newRow("capital scheme") << "HTTPS://www.example.com/" << true;
    QTest::newRow("mixed scheme") << "Https://www.example.com/" << true;
    QTest::newRow("http") << "http://www.example.com/" << false;
    QTest::newRow("user") << "https://user@www.example.com/" << false;
    QTest::newRow("user and password") << "https://user:secret@www.example.com/" << false;
    QTest::newRow("empty user") << "https://@www.example.com/" << false;
    QTest::newRow("query") << "https://www.example.com/?a=1" << false;
    QTest::newRow("empty query") << "https://www.example.com/?" << false;
    QTest::newRow("fragment") << "https://www.example.com/#top" << false;
    QTest::newRow("no host") << "https:///path" << false;
    QTest::newRow("no scheme") << "www.example.com" << false;
    QTest::newRow("not a url") << "https://exa mple.com/" << false;
    QTest::newRow("empty") << "" << false;
}

void WebsiteConfigurationTest::validatesTheAddress() {
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    try {
        const XeloWebsiteConfiguration configuration(address);
        QVERIFY2(accepted, "accepted an address it must refuse");
    } catch (const XeloWebsiteError& error) {
        QVERIFY2(!accepted, "refused an address it must accept");
        QCOMPARE(error.kind(), XeloWebsiteError::Case::configuration);
        QCOMPARE(error.description(), QStringLiteral("Corvexa needs a valid HTTPS website URL."));
    }
}

void WebsiteConfigurationTest::keepsTheAddressAsWritten() {
    const XeloWebsiteConfiguration configuration(
        QStringLiteral("https://www.example.com:8443/shop/"));
    QCOMPARE(configuration.websiteURL().port(), 8443);
    QCOMPARE(configuration.websiteURL().path(), QStringLiteral("/shop/"));
    QCOMPARE(configuration.websiteURLText(), QStringLiteral("https://www.example.com:8443/shop/"));
}

void WebsiteConfigurationTest::sameOrigin_data() {
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<bool>("same");
    const QString plain = QStringLiteral("https://www.example.com/");
    QTest::newRow("host case and port 443") << plain << "https://WWW.Example.COM:443/file" << true;
    QTest::newRow("path query fragment") << plain << "https://www.example.com/a/b?c=d#e" << true;
    QTest::newRow("other port") << plain << "https://www.example.com:8443/" << false;
    QTest::newRow("http") << plain << "http://www.example.com/" << false;
    QTest::newRow("user") << plain << "https://me@www.example.com/" << false;
    QTest::newRow("password") << plain << "https://me:pw@www.example.com/" << false;
    QTest::newRow("other host") << plain << "https://cdn.example.com/" << false;
    QTest::newRow("configured 443 matches none") << "https://www.example.com:443/"
                                                 << "https://www.example.com/x" << true;
    QTest::newRow("configured port") << "https://localhost:8443/"
                                     << "https://localhost:8443/y" << true;
    QTest::newRow("configured port, candidate default") << "https://localhost:8443/"
                                                        << "https://localhost/y" << false;
}

void WebsiteConfigurationTest::sameOrigin() {
    QFETCH(QString, configured);
    QFETCH(QString, candidate);
    QFETCH(bool, same);
    const XeloWebsiteConfiguration configuration(configured);
    QCOMPARE(configuration.sameOrigin(QUrl(candidate)), same);
}

void WebsiteConfigurationTest::capitalSchemeMatchesNoLowerCaseCandidate() {
    const XeloWebsiteConfiguration configuration(QStringLiteral("HTTPS://www.example.com/"));
    QVERIFY(!configuration.sameOrigin(QUrl(QStringLiteral("https://www.example.com/"))));
}

void WebsiteConfigurationTest::errorTexts_data() {
    using Case = XeloWebsiteError::Case;
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    const std::pair<Case, const char*> rows[] = {
        {Case::configuration, "Corvexa needs a valid HTTPS website URL."},
        {Case::cancelled, "Sign-in cancelled."},
        {Case::invalidCallback, "The website sign-in could not be verified. Please try again."},
        {Case::signInRequired, "Your connection expired. Please sign in again."},
        {Case::integrity, "The installer did not pass its integrity check. Download it again."},
        {Case::installerType, "This release needs a signed macOS .pkg or .dmg installer."},
        {Case::untrustedInstaller,
         "macOS could not verify this installer\u2019s signature. Contact Quandrel support."},
        {Case::noWindow, "Open the Corvexa window before signing in."},
    };
    for (const auto& [kind, text] : rows)
        QTest::newRow(text) << static_cast<int>(kind) << QString::fromUtf8(text);
}

void WebsiteConfigurationTest::errorTexts() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    QCOMPARE(XeloWebsiteError(static_cast<XeloWebsiteError::Case>(kind)).description(), text);
}

void WebsiteConfigurationTest::signInConstants() {
    QCOMPARE(XeloWebsiteConfiguration::callback(),
             QStringLiteral("com.quandrel.corvexa://auth/complete"));
    QCOMPARE(XeloWebsiteConfiguration::clientID(), QStringLiteral("corvexa-macos"));
    QCOMPARE(XeloWebsiteError::status(404).description(),
             QStringLiteral("The website returned an error (404). Please try again."));
    QCOMPARE(XeloWebsiteError::server({}).description(), QString());
    QCOMPARE(XeloWebsiteError::server(QStringLiteral("Closed for maintenance.")).description(),
             QStringLiteral("Closed for maintenance."));
    QCOMPARE(XeloWebsiteError::keychain(-25300).description(),
             XeloWebsiteError::keychain(0).description());
    QCOMPARE(XeloWebsiteError::keychain(7).description(),
             QStringLiteral("Corvexa could not save the connection in Keychain."));
    QVERIFY(isSignInRequired(
        std::make_exception_ptr(XeloWebsiteError(XeloWebsiteError::Case::signInRequired))));
    QVERIFY(!isSignInRequired(std::make_exception_ptr(XeloWebsiteError::status(401))));
}

QTEST_GUILESS_MAIN(WebsiteConfigurationTest)
#include "tst_website_configuration.moc"
