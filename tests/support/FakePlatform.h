#pragma once

#include "FakeCall.h"
#include "core/SystemNotifier.h"
#include "core/UserDefaults.h"
#include "core/Workspace.h"

#include <QHash>
#include <QList>
#include <QUrl>

// Opens nothing; records what it was asked to open and answers `opens`.
class FakeWorkspace final : public Workspace {
public:
    QCoro::Task<bool> open(QUrl url) override {
        opened.append(url);
        co_return opens;
    }
    [[nodiscard]] bool hasOpener() const override { return openerInstalled; }

    QList<QUrl> opened;
    bool opens = true;
    bool openerInstalled = true;
};

// Records notifications; the authorization status answers at once or waits for the test.
class FakeNotifier final : public SystemNotifier {
public:
    QCoro::Task<bool> isAuthorized() override {
        auto call = std::make_shared<FakeCall<bool>>(CancelToken());
        statusQueries.append(call);
        if (authorized)
            call->succeed(*authorized);
        co_return co_await FakeCall<bool>::answer(call);
    }
    QCoro::Task<bool> requestAuthorization() override {
        auto call = std::make_shared<FakeCall<bool>>(CancelToken());
        authorizationRequests.append(call);
        co_return co_await FakeCall<bool>::answer(call);
    }
    QCoro::Task<void> post(SystemNotification notification) override {
        posted.append(notification);
        co_return;
    }

    // None: status queries wait for the test.
    std::optional<bool> authorized = true;
    QList<std::shared_ptr<FakeCall<bool>>> statusQueries;
    QList<std::shared_ptr<FakeCall<bool>>> authorizationRequests;
    QList<SystemNotification> posted;
};

// Settings that live as long as the object.
class InMemoryUserDefaults final : public UserDefaults {
public:
    [[nodiscard]] std::optional<QVariant> value(const QString& key) const override {
        const auto found = values.constFind(key);
        return found == values.cend() ? std::nullopt : std::optional<QVariant>(*found);
    }
    void setValue(const QString& key, const QVariant& value) override {
        ++writes;
        values.insert(key, value);
    }

    QHash<QString, QVariant> values;
    int writes = 0;
};
