#include "HttpsTestServer.h"

#include "TestCertificates.h"

#include <stdexcept>

HttpsTestServer::HttpsTestServer() {
    const auto& certificates = TestCertificates::shared();
    m_server = std::make_unique<httplib::SSLServer>(
        certificates.serverCertificatePath.toLocal8Bit().constData(),
        certificates.serverKeyPath.toLocal8Bit().constData());
    if (!m_server->is_valid())
        throw std::runtime_error("the test HTTPS server could not load its certificate");
}

HttpsTestServer::~HttpsTestServer() {
    stop();
}

void HttpsTestServer::start() {
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("the test HTTPS server could not bind");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Waits at most about five seconds, 1 ms per attempt, for the listener to run, and returns
    // without error even if it never does.
    for (int attempt = 0; attempt < 5000 && !m_server->is_running(); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void HttpsTestServer::stop() {
    // Only start() makes the thread joinable, so stop() before start() or a second stop() does
    // nothing.
    if (!m_thread.joinable())
        return;
    m_server->stop();
    m_thread.join();
}

QString HttpsTestServer::baseURL() const {
    return QStringLiteral("https://localhost:%1/").arg(m_port);
}

QUrl HttpsTestServer::url(const QString& path) const {
    return QUrl(baseURL() + path);
}
