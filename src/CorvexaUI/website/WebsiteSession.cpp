/*
 * Turns the token endpoint's JSON answer into a session with absolute expiry times, and writes
 * that session to compact JSON and reads it back for storage. WebsiteTokens::decoded reads the
 * lifetimes in seconds from now. fromTokens adds them to `now`, taking the margin off the access
 * lifetime only. encoded and WebsiteSession::decoded use the same four camelCase keys, so a stored
 * session reads back equal.
 */
#include "website/WebsiteSession.h"

#include "website/WebsiteJson.h"

#include <QDateTime>
#include <QJsonDocument>
#include <limits>

namespace {
// 2001-01-01 00:00:00 UTC in seconds since the Unix epoch.
constexpr double kReferenceDateOffset = 978307200.0;
// Seconds taken off the access token's lifetime by lessMargin.
constexpr qint64 kAccessMargin = 30;

qint64 lessMargin(qint64 seconds) {
    // An absurd lifetime near the smallest integer stays the smallest instead of wrapping.
    constexpr auto smallest = std::numeric_limits<qint64>::min();
    // Example: a lifetime of 3600 gives 3570, and 10 gives -20, so a very short lifetime already
    // counts as expired.
    return seconds < smallest + kAccessMargin ? smallest : seconds - kAccessMargin;
}
} // namespace

WebsiteTime currentWebsiteTime() {
    // Milliseconds since 1970 become seconds, then move to the 2001 reference. For example,
    // 978307200000 ms gives 0 and 978307260500 ms gives 60.5.
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - kReferenceDateOffset;
}

WebsiteTokens WebsiteTokens::decoded(const QByteArray& body) {
    const auto object = WebsiteJson::object(body);
    return {WebsiteJson::string(object, QLatin1StringView("access_token")),
            WebsiteJson::string(object, QLatin1StringView("refresh_token")),
            WebsiteJson::integer(object, QLatin1StringView("expires_in")),
            WebsiteJson::integer(object, QLatin1StringView("refresh_expires_in"))};
}

WebsiteSession WebsiteSession::fromTokens(const WebsiteTokens& tokens, WebsiteTime now) {
    // Example: with now 1000, expires_in 3600 and refresh_expires_in 86400, accessExpires is 4570
    // and refreshExpires is 87400. The refresh lifetime gets no margin.
    return {tokens.accessToken, tokens.refreshToken,
            now + static_cast<double>(lessMargin(tokens.expiresIn)),
            now + static_cast<double>(tokens.refreshExpiresIn)};
}

QByteArray WebsiteSession::encoded() const {
    const QJsonObject object{{QStringLiteral("accessToken"), accessToken},
                             {QStringLiteral("refreshToken"), refreshToken},
                             {QStringLiteral("accessExpires"), accessExpires},
                             {QStringLiteral("refreshExpires"), refreshExpires}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Reads times with number rather than integer because encoded writes them as doubles that may
// carry fractions.
WebsiteSession WebsiteSession::decoded(const QByteArray& json) {
    const auto object = WebsiteJson::object(json);
    return {WebsiteJson::string(object, QLatin1StringView("accessToken")),
            WebsiteJson::string(object, QLatin1StringView("refreshToken")),
            WebsiteJson::number(object, QLatin1StringView("accessExpires")),
            WebsiteJson::number(object, QLatin1StringView("refreshExpires"))};
}
