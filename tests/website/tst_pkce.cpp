/*
 * Checks the proof-key helpers and the callback parser: random values, the challenge derived from
 * a verifier, and code, which returns the code item of a callback URL only when scheme, host,
 * path, state and code all pass and throws XeloWebsiteError otherwise. failureOf turns one call of
 * code into the thrown error's Case, or nullopt on success, so each data row names a single
 * expected outcome.
 */
#include "website/XeloPKCE.h"
#include "website/XeloWebsiteError.h"

#include <QRegularExpression>
#include <QTest>

namespace {
// 43 characters, the same length random produces, and the state every valid row carries.
const QString kState = QStringLiteral("s").repeated(43);
// Five characters repeated 8 times plus three gives 43 characters of letters, digits, - and _;
// rows cut it to 42 or extend it to 44 to test the exact length.
const QString kCode = QStringLiteral("Ab0-_").repeated(8) + QStringLiteral("xyz");
// Scheme, host auth and path /complete, which an accepted callback must match exactly.
const QString kBase = QStringLiteral("com.quandrel.corvexa://auth/complete");

std::optional<XeloWebsiteError::Case> failureOf(const QString& callback) {
    try {
        (void)XeloPKCE::code(callback, kState);
        return std::nullopt;
    } catch (const XeloWebsiteError& error) {
        return error.kind();
    }
}
} // namespace

// The proof key and the callback check that stand between a browser and a session.
class PKCETest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void randomIsUnpaddedBase64URLOf32Bytes();
    void challengeMatchesTheReferenceExample();
    void callbackYieldsCodeOnlyWhenEveryCheckHolds_data();
    void callbackYieldsCodeOnlyWhenEveryCheckHolds();
};

void PKCETest::randomIsUnpaddedBase64URLOf32Bytes() {
    // 32 bytes are 256 bits and base64url carries 6 bits a character, so ceil(256/6) = 43
    // characters with no = padding.
    const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]{43}")));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const auto value = XeloPKCE::random();
        QVERIFY2(form.match(value).hasMatch(), qPrintable(value));
        seen.insert(value);
    }
    // 200 draws and a set of size 200 mean no value came up twice.
    QCOMPARE(seen.size(), 200);
}

// The verifier and challenge printed in the proof-key standard's worked example.
void PKCETest::challengeMatchesTheReferenceExample() {
    QCOMPARE(XeloPKCE::challenge(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
             QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
}

void PKCETest::callbackYieldsCodeOnlyWhenEveryCheckHolds_data() {
    using Case = XeloWebsiteError::Case;
    QTest::addColumn<QString>("callback");
    QTest::addColumn<int>("failure"); // -1: the code comes back
    const auto ok = -1;
    const auto invalid = static_cast<int>(Case::invalidCallback);
    const auto cancelled = static_cast<int>(Case::cancelled);
    // Appends ? and the given items to kBase.
    const auto query = [](const QString& items) { return kBase + u'?' + items; };
    const auto state = QStringLiteral("state=") + kState;
    const auto code = QStringLiteral("code=") + kCode;

    QTest::newRow("valid") << query(state + u'&' + code) << ok;
    // Extra items, any order, and an item with no = are all accepted.
    QTest::newRow("valid, other items, other order")
        << query(QStringLiteral("x=1&") + code + u'&' + state + QStringLiteral("&y")) << ok;
    // A repeated state is rejected even when both copies match.
    QTest::newRow("two states") << query(state + u'&' + state + u'&' + code) << invalid;
    QTest::newRow("state without value") << query(QStringLiteral("state&") + code) << invalid;
    QTest::newRow("other state") << query(QStringLiteral("state=abc&") + code) << invalid;
    // An error with a wrong state is invalidCallback, not cancelled, so the state mismatch takes
    // precedence over the error item.
    QTest::newRow("other state with error")
        << query(QStringLiteral("state=abc&error=access_denied")) << invalid;
    QTest::newRow("no state") << query(code) << invalid;
    // An error after a matching state gives cancelled even though a code is present too.
    QTest::newRow("error after matching state")
        << query(state + QStringLiteral("&error=access_denied&") + code) << cancelled;
    QTest::newRow("code of 42") << query(state + QStringLiteral("&code=") + kCode.left(42))
                                << invalid;
    QTest::newRow("code of 44") << query(state + u'&' + code + u'x') << invalid;
    // Each appended value is one character outside the base64url alphabet; %2B and %2F
    // percent-encode + and /, the plain base64 characters that base64url leaves out.
    for (const auto& bad :
         {QStringLiteral("="), QStringLiteral("%2B"), QStringLiteral("%2F"), QStringLiteral(".")})
        QTest::newRow(qPrintable(QStringLiteral("code with ") + bad))
            << query(state + QStringLiteral("&code=") + kCode.left(42) + bad) << invalid;
    // %C3%A9 is the UTF-8 percent-encoding of é, a letter outside ASCII.
    QTest::newRow("code with non-ASCII letter")
        << query(state + QStringLiteral("&code=") + kCode.left(42) + QStringLiteral("%C3%A9"))
        << invalid;
    QTest::newRow("no code") << query(state) << invalid;
    QTest::newRow("two codes") << query(state + u'&' + code + u'&' + code) << invalid;
    QTest::newRow("no query") << kBase << invalid;
    QTest::newRow("other scheme") << QStringLiteral("com.quandrel.other://auth/complete?") + state +
                                         u'&' + code
                                  << invalid;
    // Scheme and host must match in their exact case; capitals are rejected.
    QTest::newRow("scheme in capitals")
        << QStringLiteral("COM.QUANDREL.CORVEXA://auth/complete?") + state + u'&' + code << invalid;
    QTest::newRow("other host") << QStringLiteral("com.quandrel.corvexa://login/complete?") +
                                       state + u'&' + code
                                << invalid;
    QTest::newRow("host in capitals")
        << QStringLiteral("com.quandrel.corvexa://AUTH/complete?") + state + u'&' + code << invalid;
    // A user part before the host is rejected even though the host itself matches.
    QTest::newRow("host with user")
        << QStringLiteral("com.quandrel.corvexa://evil@auth/complete?") + state + u'&' + code
        << invalid;
    QTest::newRow("further path segment")
        << QStringLiteral("com.quandrel.corvexa://auth/complete/x?") + state + u'&' + code
        << invalid;
    // complete/ is not complete, so the path must match exactly.
    QTest::newRow("trailing slash")
        << QStringLiteral("com.quandrel.corvexa://auth/complete/?") + state + u'&' + code
        << invalid;
    QTest::newRow("not a URL") << QStringLiteral("auth complete") << invalid;
}

void PKCETest::callbackYieldsCodeOnlyWhenEveryCheckHolds() {
    QFETCH(QString, callback);
    QFETCH(int, failure);
    const auto outcome = failureOf(callback);
    if (failure < 0) {
        QCOMPARE(outcome, std::nullopt);
        // On success code is called again so the returned value itself is checked, not just the
        // absence of an error.
        QCOMPARE(XeloPKCE::code(callback, kState), kCode);
    } else {
        QVERIFY(outcome.has_value());
        QCOMPARE(static_cast<int>(*outcome), failure);
    }
}

QTEST_GUILESS_MAIN(PKCETest)
#include "tst_pkce.moc"
