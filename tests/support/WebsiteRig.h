#pragma once

#include "FakeWebsite.h"
#include "FetchingBrowser.h"
#include "MemoryCredentialStore.h"
#include "TaskProbe.h"
#include "website/XeloWordPressService.h"

#include <QTest>
#include <memory>

// A website service wired to a fake website, an in-memory keyring and a fetching browser,
// on a clock that moves only when the test says.
struct WebsiteRig {
    explicit WebsiteRig(const QString& basePath = {},
                        XeloWordPressService::Tools tools = {QStringLiteral("/nonexistent/pkgutil"),
                                                             QStringLiteral("/nonexistent/spctl")})
        : website(basePath)
        , service(website.configuration(), browser, store, nullptr, std::move(tools)) {
        service.setClock([this] { return now; });
    }

    // Keeps `session` in the keyring as the service would have.
    void saveSession(const WebsiteSession& session) {
        store->items[QStringLiteral("session")] = session.encoded();
    }
    [[nodiscard]] std::optional<WebsiteSession> storedSession() const {
        const auto found = store->items.find(QStringLiteral("session"));
        if (found == store->items.end())
            return std::nullopt;
        return WebsiteSession::decoded(found->second);
    }
    // A session the website accepts, saved, with its access token already expired.
    WebsiteSession saveExpiredAccess() {
        auto session = website.issueSession(now);
        session.accessExpires = now - 1;
        saveSession(session);
        return session;
    }
    [[nodiscard]] int restCount(const QString& method, const QString& endpoint) const {
        return website.count(method, FakeWebsite::kRest + endpoint);
    }

    WebsiteTime now = 800'000'000;
    FakeWebsite website;
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>();
    std::shared_ptr<FetchingBrowser> browser = std::make_shared<FetchingBrowser>();
    XeloWordPressService service;
};

// Waits (on the event loop) for a probe to finish.
#define AWAIT_PROBE(probe) QTRY_VERIFY_WITH_TIMEOUT((probe).finished(), 20000)
