#pragma once

#include <QProcessEnvironment>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// What the process was started with: its arguments, its environment and the bundle's
// Info.plist. Tests build their own.
struct AppInfo {
    QStringList arguments;
    QProcessEnvironment environment;
    QVariantMap infoDictionary;

    // The running process with the Info.plist compiled into the library.
    [[nodiscard]] static AppInfo current();
    // The Info.plist compiled into the library; empty when it cannot be read.
    [[nodiscard]] static QVariantMap bundledInfoDictionary();

    // CFBundleIdentifier when the Info.plist names one as text.
    [[nodiscard]] std::optional<QString> bundleIdentifier() const;
};
