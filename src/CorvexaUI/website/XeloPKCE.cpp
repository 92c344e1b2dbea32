/*
 * Makes the proof-key values with OpenSSL, derives the S256 challenge, and checks the browser's
 * callback before handing out the authorization code. code checks in a fixed order: a strict parse
 * and the scheme as written, the authority exactly "auth", the path "/complete" with a query, and
 * a single matching state. Only then does it check for an error item and a 43-character code. The
 * state comes before the error check, so only a callback for this sign-in can report a cancel.
 */
#include "website/XeloPKCE.h"

#include "website/XeloWebsiteConfiguration.h"
#include "website/XeloWebsiteError.h"

#include <QByteArray>
#include <QUrl>
#include <QUrlQuery>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {
constexpr int kRandomBytes = 32;
// 32 bytes make 43 unpadded base64url characters (32 × 4 / 3, rounded up), so code accepts exactly
// the length random produces.
constexpr int kCodeLength = 43;

QString base64URL(const QByteArray& bytes) {
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QByteArray sha256(const QByteArray& data) {
    // The buffer is sized for any digest, then cut to the length written, 32 bytes for SHA-256.
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    if (EVP_Digest(data.constData(), static_cast<size_t>(data.size()),
                   reinterpret_cast<unsigned char*>(digest.data()), &length, EVP_sha256(),
                   nullptr) != 1)
        throw XeloWebsiteError::keychain(static_cast<int>(ERR_get_error() & 0x7fffffff));
    digest.resize(static_cast<qsizetype>(length));
    return digest;
}

// The authority as written between "://" and the path; QUrl lower-cases the host.
QString authorityAsWritten(const QString& text) {
    const auto start = text.indexOf(QStringLiteral("://"));
    if (start < 0)
        return {};
    auto end = start + 3;
    while (end < text.size() && text[end] != u'/' && text[end] != u'?' && text[end] != u'#')
        ++end;
    return text.mid(start + 3, end - start - 3);
}

bool isCodeCharacter(QChar character) {
    const auto c = character.unicode();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'-' || c == u'_';
}

[[noreturn]] void refuse() {
    throw XeloWebsiteError(XeloWebsiteError::Case::invalidCallback);
}

// The single value of the item `name`; none when it is absent or repeated.
std::optional<QString> singleItem(const QUrlQuery& query, const QString& name) {
    const auto values = query.allQueryItemValues(name, QUrl::FullyDecoded);
    // A repeated item counts as absent, so "state=a&state=a" is refused even though both values
    // match.
    if (values.size() != 1)
        return std::nullopt;
    return values.first();
}
} // namespace

QString XeloPKCE::random() {
    QByteArray bytes(kRandomBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), kRandomBytes) != 1)
        throw XeloWebsiteError::keychain(static_cast<int>(ERR_get_error() & 0x7fffffff));
    return base64URL(bytes);
}

QString XeloPKCE::challenge(const QString& verifier) {
    return base64URL(sha256(verifier.toUtf8()));
}

QString XeloPKCE::code(const QString& callback, const QString& expectedState) {
    const QUrl url(callback, QUrl::StrictMode);
    if (!url.isValid() || schemeAsWritten(callback) != QLatin1StringView(kApplicationIdentifier))
        refuse();
    // Compared as written: no user, port or other letter case slips through.
    if (authorityAsWritten(callback) != u"auth")
        refuse();
    if (url.path(QUrl::FullyDecoded) != u"/complete" || !url.hasQuery())
        refuse();
    const QUrlQuery query(url);
    // An absent or repeated state gives nullopt, which never equals a QString, so it is refused.
    if (singleItem(query, QStringLiteral("state")) != expectedState)
        refuse();
    if (query.hasQueryItem(QStringLiteral("error")))
        throw XeloWebsiteError(XeloWebsiteError::Case::cancelled);
    const auto code = singleItem(query, QStringLiteral("code"));
    // For example, a 43-character code with one "=" or "+" is refused, as is a 44-character one.
    if (!code || code->size() != kCodeLength ||
        !std::all_of(code->begin(), code->end(), isCodeCharacter))
        refuse();
    return *code;
}
