/*
 * Checks a website address once, when the object is built, and later compares other URLs against
 * it as an origin. Two helpers read the raw text beside the QUrl parse: the scheme exactly as
 * typed, and any "@" in the authority, which also catches an empty user part. sameOrigin then
 * reads the stored scheme and the parsed QUrl.
 */
#include "website/XeloWebsiteConfiguration.h"

#include "website/XeloWebsiteError.h"

namespace {
QString authorityOf(const QString& text) {
    const auto schemeEnd = text.indexOf(QStringLiteral("://"));
    if (schemeEnd < 0)
        return {};
    const auto start = schemeEnd + 3;
    auto end = start;
    while (end < text.size() && text[end] != u'/' && text[end] != u'?' && text[end] != u'#')
        ++end;
    return text.mid(start, end - start);
}

int portOrDefault(const QUrl& url) {
    return url.port(443);
}
} // namespace

QString schemeAsWritten(const QString& text) {
    const auto colon = text.indexOf(u':');
    // A colon at index 0, or no colon at all, yields an empty scheme, which then fails the "https"
    // test in the constructor.
    return colon > 0 ? text.left(colon) : QString();
}

bool hasUserPart(const QString& text) {
    return authorityOf(text).contains(u'@');
}

XeloWebsiteConfiguration::XeloWebsiteConfiguration(const QString& websiteURL)
    : m_text(websiteURL)
    , m_scheme(schemeAsWritten(websiteURL))
    , m_url(websiteURL, QUrl::StrictMode) {
    const bool valid = m_url.isValid() && m_scheme.toLower() == u"https" &&
                       !m_url.host().isEmpty() && !hasUserPart(websiteURL) &&
                       m_url.userInfo().isEmpty() && !m_url.hasQuery() && !m_url.hasFragment();
    if (!valid)
        throw XeloWebsiteError(XeloWebsiteError::Case::configuration);
}

QString XeloWebsiteConfiguration::callback() {
    return QString::fromLatin1(kApplicationIdentifier) + QStringLiteral("://auth/complete");
}

QString XeloWebsiteConfiguration::clientID() {
    return QStringLiteral("corvexa-macos");
}

bool XeloWebsiteConfiguration::sameOrigin(const QUrl& url) const {
    return url.scheme() == m_scheme && url.host().toLower() == m_url.host().toLower() &&
           portOrDefault(url) == portOrDefault(m_url) && url.userName().isEmpty() &&
           url.password().isEmpty() && !hasUserPart(url.toString(QUrl::FullyEncoded));
}
