/*
 * Gathers the process's start-up data into an AppInfo and reads the Info.plist from the
 * compiled-in resource. The plist is parsed with parsePropertyList, and any failure along the way
 * leaves the dictionary empty rather than failing.
 */
#include "core/AppInfo.h"

#include "core/PropertyList.h"

#include <QCoreApplication>
#include <QFile>

namespace {
constexpr auto kInfoPlistResource = ":/corvexa/Info.plist";
}

AppInfo AppInfo::current() {
    AppInfo info;
    // QCoreApplication::arguments needs an application object, so without one the arguments stay
    // empty.
    if (QCoreApplication::instance())
        info.arguments = QCoreApplication::arguments();
    info.environment = QProcessEnvironment::systemEnvironment();
    info.infoDictionary = bundledInfoDictionary();
    return info;
}

QVariantMap AppInfo::bundledInfoDictionary() {
    QFile file(QString::fromLatin1(kInfoPlistResource));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto parsed = parsePropertyList(file.readAll());
    // A plist whose root value is not a dictionary also ends up as an empty map through toMap.
    return parsed ? parsed->toMap() : QVariantMap();
}

std::optional<QString> AppInfo::bundleIdentifier() const {
    const auto value = infoDictionary.value(QStringLiteral("CFBundleIdentifier"));
    // A value stored as a number or as empty text yields none, not its text form.
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}
