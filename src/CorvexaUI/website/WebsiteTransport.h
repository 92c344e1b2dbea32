#pragma once

#include "core/Cancellation.h"
#include "website/XeloWebsiteConfiguration.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QNetworkRequest>
#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// An HTTP answer: status and whole body.
struct WebsiteResponse {
    int status = 0;
    QByteArray body;
};

// Aborts a reply when the token is cancelled and remembers that the abort was ours, because Qt
// reports our abort and a time-out alike.
class ReplyCancellation {
public:
    ReplyCancellation(QNetworkReply* reply, const CancelToken& token);

    [[nodiscard]] bool abortedByUs() const { return *m_aborted; }
    // For a finished reply that carries no HTTP status: CancellationError when we aborted it,
    // otherwise a TransportError with the network's description.
    [[noreturn]] void throwFailure(const QNetworkReply& reply) const;

private:
    std::shared_ptr<bool> m_aborted = std::make_shared<bool>(false);
    CancelRegistration m_registration;
};

// Carries every request to the website: HTTP/1.1, no cookies, no cache, and redirects followed
// only within the website's own origin (a refused redirect's answer is the answer).
class WebsiteTransport {
public:
    // Uses `network` when given (it must outlive the transport), otherwise a manager of its own.
    WebsiteTransport(XeloWebsiteConfiguration configuration, QNetworkAccessManager* network);
    ~WebsiteTransport();
    WebsiteTransport(const WebsiteTransport&) = delete;
    WebsiteTransport& operator=(const WebsiteTransport&) = delete;

    [[nodiscard]] QNetworkAccessManager& network() const { return *m_network; }

    // A request for `url` with the settings every website request carries.
    [[nodiscard]] static QNetworkRequest request(const QUrl& url,
                                                 std::chrono::milliseconds timeout);
    // The address a finished redirect answer points to, when it may be followed.
    [[nodiscard]] static std::optional<QUrl>
    followableRedirect(const XeloWebsiteConfiguration& configuration, const QNetworkReply& reply);

    // Sends and waits for the whole answer. Throws CancellationError when the token cancels it,
    // TransportError when no HTTP answer arrives.
    QCoro::Task<WebsiteResponse> send(QNetworkRequest request, QByteArray method,
                                      std::optional<QByteArray> body, CancelToken token);

private:
    XeloWebsiteConfiguration m_configuration;
    std::unique_ptr<QNetworkAccessManager> m_ownNetwork;
    QNetworkAccessManager* m_network;
    // Parent of the replies in flight: they go with the transport even when the network
    // manager was lent to it, so no waiting request resumes into a destroyed service.
    std::unique_ptr<QObject> m_replies;
};
