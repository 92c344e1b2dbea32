#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

// A persistent key-value store for the user's settings.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    // None when nothing is stored under `key`.
    [[nodiscard]] virtual std::optional<QVariant> value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;

    // The user's own settings (a shared instance).
    [[nodiscard]] static std::shared_ptr<UserDefaults> standard();
};

// The user's settings file of the application, through QSettings.
class SettingsUserDefaults final : public UserDefaults {
public:
    SettingsUserDefaults() = default;

    [[nodiscard]] std::optional<QVariant> value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;

    static constexpr auto kOrganization = "Quandrel";
    static constexpr auto kApplication = "Corvexa";
};
