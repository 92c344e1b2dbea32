#pragma once

#include <QString>
#include <QUrl>
#include <httplib.h>
#include <memory>
#include <thread>

// An HTTPS server on 127.0.0.1 with the test certificate, serving on its own thread.
// Register routes on `http()` before `start()`; the destructor stops it.
class HttpsTestServer {
public:
    HttpsTestServer();
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    [[nodiscard]] httplib::Server& http() { return *m_server; }
    void start();
    void stop();

    [[nodiscard]] int port() const { return m_port; }
    // "https://localhost:<port>/"
    [[nodiscard]] QString baseURL() const;
    [[nodiscard]] QUrl url(const QString& path) const;

private:
    std::unique_ptr<httplib::SSLServer> m_server;
    std::thread m_thread;
    int m_port = 0;
};
