#include "HttpsTestServer.h"
#include "TestCertificates.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

// The loopback HTTPS peer every website test relies on: reachable, trusted, and strict.
class HttpsHarnessTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { trustTestCertificateAuthority(); }
    void servesOverTrustedTls();
};

void HttpsHarnessTest::servesOverTrustedTls() {
    HttpsTestServer server;
    server.http().Get("/hello", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("hi", "text/plain");
    });
    server.start();

    QNetworkAccessManager network;
    QNetworkRequest request(server.url(QStringLiteral("hello")));
    auto* reply = network.get(request);
    QTRY_VERIFY(reply->isFinished());
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->readAll(), QByteArray("hi"));
    reply->deleteLater();

    // A host name outside the certificate is refused: the harness does not weaken TLS.
    QNetworkRequest otherName(
        QUrl(QStringLiteral("https://127.0.0.2:%1/hello").arg(server.port())));
    auto* refused = network.get(otherName);
    QTRY_VERIFY(refused->isFinished());
    QVERIFY(refused->error() != QNetworkReply::NoError);
    refused->deleteLater();
}

QTEST_GUILESS_MAIN(HttpsHarnessTest)
#include "tst_https_harness.moc"
