/*
 * Sends every website request through a Qt network manager and follows redirects itself. request
 * builds the common settings. send issues one reply per hop, waits for it with QCoro, and follows
 * it only when followableRedirect approves a same-origin target. ReplyCancellation ties each reply
 * to the cancel token and tells our abort apart from a network failure. Each reply is parented to
 * m_replies and released through ReplyDeleter when its hop ends.
 */
#include "website/WebsiteTransport.h"

#include "core/DescribedError.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace {
// Example: hop 0 is the first request, so 16 redirects are followed, and a redirect answer to the
// 17th request throws.
constexpr int kMostRedirects = 16;

struct ReplyDeleter {
    // deleteLater defers destruction to the event loop instead of deleting the reply right away.
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};
using ReplyHandle = std::unique_ptr<QNetworkReply, ReplyDeleter>;

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// 303, and 301 or 302 after a POST, continue as a GET without a body, as browsers do.
bool becomesGet(int status, const QByteArray& method) {
    return status == 303 || ((status == 301 || status == 302) && method == "POST");
}
} // namespace

ReplyCancellation::ReplyCancellation(QNetworkReply* reply, const CancelToken& token)
    : m_registration(token.onCancel([aborted = m_aborted, reply = QPointer(reply)]() {
        *aborted = true;
        if (reply)
            reply->abort();
    })) {}

void ReplyCancellation::throwFailure(const QNetworkReply& reply) const {
    if (abortedByUs())
        throw CancellationError();
    // Our abort was ruled out above, so a cancel or time-out error here comes from the transfer
    // timeout.
    if (reply.error() == QNetworkReply::OperationCanceledError ||
        reply.error() == QNetworkReply::TimeoutError)
        throw TransportError(QStringLiteral("The request timed out."));
    throw TransportError(reply.errorString());
}

WebsiteTransport::WebsiteTransport(XeloWebsiteConfiguration configuration,
                                   QNetworkAccessManager* network)
    : m_configuration(std::move(configuration))
    , m_ownNetwork(network ? nullptr : std::make_unique<QNetworkAccessManager>())
    , m_network(network ? network : m_ownNetwork.get())
    , m_replies(std::make_unique<QObject>()) {}

WebsiteTransport::~WebsiteTransport() {
    // Deleting the parent deletes the replies in flight before the remaining members, including
    // any owned manager, are destroyed.
    m_replies.reset();
}

QNetworkRequest WebsiteTransport::request(const QUrl& url, std::chrono::milliseconds timeout) {
    QNetworkRequest request(url);
    // HTTP/2 is off, and redirects are manual so that send can check each target. Cookies, reuse
    // of authentication, and the cache are all off, so a request carries only what the caller set.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // The timeout applies to each hop's transfer, not to the whole redirect chain.
    request.setTransferTimeout(static_cast<int>(timeout.count()));
    return request;
}

std::optional<QUrl>
WebsiteTransport::followableRedirect(const XeloWebsiteConfiguration& configuration,
                                     const QNetworkReply& reply) {
    const auto status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const auto target = reply.attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    // Any other status, or a redirect without a target, returns nullopt, and send then returns
    // that answer as the response.
    if (!isRedirect(status) || target.isEmpty())
        return std::nullopt;
    const auto resolved = reply.url().resolved(target);
    if (!resolved.isValid() || !configuration.sameOrigin(resolved))
        return std::nullopt;
    return resolved;
}

QCoro::Task<WebsiteResponse> WebsiteTransport::send(QNetworkRequest request, QByteArray method,
                                                    std::optional<QByteArray> body,
                                                    CancelToken token) {
    for (int hop = 0;; ++hop) {
        // Checked before every hop, so a cancel between redirects stops before a new request goes
        // out.
        token.throwIfCancelled();
        ReplyHandle reply(body ? m_network->sendCustomRequest(request, method, *body)
                               : m_network->sendCustomRequest(request, method));
        reply->setParent(m_replies.get());
        const ReplyCancellation cancellation(reply.get(), token);
        co_await reply.get();
        const auto status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // No status means no HTTP answer arrived. Our abort is checked too, because a cancelled
        // reply may still carry a status.
        if (!status.isValid() || cancellation.abortedByUs())
            cancellation.throwFailure(*reply);
        const auto target = followableRedirect(m_configuration, *reply);
        if (!target)
            co_return WebsiteResponse{status.toInt(), reply->readAll()};
        if (hop >= kMostRedirects)
            throw TransportError(QStringLiteral("Too many HTTP redirects."));
        // A change to GET lasts for all later hops. 307 and 308 keep the method and body.
        if (becomesGet(status.toInt(), method)) {
            method = "GET";
            body.reset();
            // The body is gone, so its content type is dropped. The other headers stay on the
            // request.
            request.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
        }
        request.setUrl(*target);
    }
}
