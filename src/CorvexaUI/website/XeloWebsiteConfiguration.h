#pragma once

#include <QString>
#include <QUrl>

// The application identifier: the callback URL scheme and the start of keychain service names.
inline constexpr auto kApplicationIdentifier = "com.quandrel.corvexa";

// The one website the program talks to, proven at construction to be a plain HTTPS origin.
class XeloWebsiteConfiguration {
public:
    // Throws XeloWebsiteError::Case::configuration for text that is no HTTPS origin with a host,
    // or that carries a user, password, query or fragment.
    explicit XeloWebsiteConfiguration(const QString& websiteURL);

    // The address as written (scheme case, port and path kept).
    [[nodiscard]] const QString& websiteURLText() const { return m_text; }
    [[nodiscard]] const QUrl& websiteURL() const { return m_url; }

    [[nodiscard]] static QString callback();
    [[nodiscard]] static QString clientID();

    // Same scheme (exact text), host (any case), port (443 when absent), and no user or password.
    [[nodiscard]] bool sameOrigin(const QUrl& url) const;

private:
    QString m_text;
    QString m_scheme;
    QUrl m_url;
};

// The scheme as written in `text`, which QUrl would lower-case.
[[nodiscard]] QString schemeAsWritten(const QString& text);
// Whether the authority of `text` carries a user part, even an empty one ("https://@host").
[[nodiscard]] bool hasUserPart(const QString& text);
