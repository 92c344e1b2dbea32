/*
 * Keeps the user's settings in QSettings under fixed organization and application names, opening a
 * fresh QSettings for each read or write.
 */
#include "core/UserDefaults.h"

#include <QSettings>

namespace {
QSettings applicationSettings() {
    return QSettings(QString::fromLatin1(SettingsUserDefaults::kOrganization),
                     QString::fromLatin1(SettingsUserDefaults::kApplication));
}
} // namespace

std::shared_ptr<UserDefaults> UserDefaults::standard() {
    static const auto shared = std::make_shared<SettingsUserDefaults>();
    return shared;
}

std::optional<QVariant> SettingsUserDefaults::value(const QString& key) const {
    const auto settings = applicationSettings();
    // Checking contains separates an absent key from a stored value that happens to be null.
    if (!settings.contains(key))
        return std::nullopt;
    return settings.value(key);
}

void SettingsUserDefaults::setValue(const QString& key, const QVariant& value) {
    auto settings = applicationSettings();
    // This writes the whole settings object through this instance's QSettings.
    settings.setValue(key, value);
    // Written now, so a second instance (or the next launch) reads the same value.
    settings.sync();
}
