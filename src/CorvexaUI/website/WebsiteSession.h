#pragma once

#include <QByteArray>
#include <QString>

// Points in time as seconds since 2001-01-01 00:00:00 UTC, the form the stored session uses.
using WebsiteTime = double;

// Now, as a WebsiteTime.
[[nodiscard]] WebsiteTime currentWebsiteTime();

// The token endpoint's answer; all four members are required.
struct WebsiteTokens {
    QString accessToken;
    QString refreshToken;
    qint64 expiresIn = 0;
    qint64 refreshExpiresIn = 0;

    // Throws DecodingError for an answer that is no object or lacks a well-typed member.
    [[nodiscard]] static WebsiteTokens decoded(const QByteArray& body);
};

// The signed-in state, kept in memory and, as JSON, in the credential store only.
struct WebsiteSession {
    QString accessToken;
    QString refreshToken;
    WebsiteTime accessExpires = 0;
    WebsiteTime refreshExpires = 0;

    // The access token expires 30 seconds before the website says, so it is renewed in time.
    [[nodiscard]] static WebsiteSession fromTokens(const WebsiteTokens& tokens, WebsiteTime now);

    [[nodiscard]] QByteArray encoded() const;
    // Throws DecodingError unless all four members are present and well typed.
    [[nodiscard]] static WebsiteSession decoded(const QByteArray& json);

    bool operator==(const WebsiteSession&) const = default;
};
