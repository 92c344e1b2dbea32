/*
 * Loads the sign-in page once without following its redirect and returns the Location header,
 * passed through tamper when set, as the callback address.
 */
#include "FetchingBrowser.h"

#include "website/XeloWebsiteError.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <memory>

QCoro::Task<QString> FetchingBrowser::authenticate(QUrl url, CancelToken token) {
    token.throwIfCancelled();
    pages.append(url);
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    // Keeps the redirect unfollowed so its Location header stays readable on this reply.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    co_await reply.get();
    const auto location = QString::fromUtf8(reply->rawHeader("Location"));
    // A page with no redirect target cannot yield a callback.
    if (location.isEmpty())
        throw XeloWebsiteError(XeloWebsiteError::Case::invalidCallback);
    co_return tamper ? tamper(location) : location;
}
