#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

// Installed versions from the system's package receipts, read through the pkgutil tool.
namespace PackageReceipts {

// 1 to 180 ASCII letters, digits, dots and hyphens, over the whole text.
[[nodiscard]] bool isAllowedID(const QString& receiptID);

// The "pkg-version" that `tool --pkg-info-plist ID` prints, or none: for an id outside the
// allowed pattern (no process starts), a tool that cannot start, fails, hangs or prints
// anything but a property-list dictionary with that string.
QCoro::Task<std::optional<QString>> installedVersion(QString receiptID, QString tool);

} // namespace PackageReceipts
