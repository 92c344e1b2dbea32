#pragma once

#include "core/Cancellation.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

// Installed versions from the system's package receipts, read through the pkgutil tool.
namespace PackageReceipts {

// The longest a single run of the tool may take before it is killed.
inline constexpr std::chrono::milliseconds kLongestRun = std::chrono::seconds(30);

// 1 to 180 ASCII letters, digits, dots and hyphens, over the whole text.
[[nodiscard]] bool isAllowedID(const QString& receiptID);

// The "pkg-version" that `tool --pkg-info-plist ID` prints, or none: for an id outside the
// allowed pattern (no process starts), a tool that cannot start, fails, hangs or prints
// anything but a property-list dictionary with that string. A run that takes longer than
// `longestRun` is killed.
QCoro::Task<std::optional<QString>>
installedVersion(QString receiptID, QString tool,
                 std::chrono::milliseconds longestRun = kLongestRun);

// installedVersion() of every id, in the order given, with up to `concurrency` runs of the tool
// at a time (0: one per processor core). Once `token` is cancelled no further run starts; the
// runs under way end as usual and CancellationError follows.
QCoro::Task<QList<std::optional<QString>>>
installedVersions(QStringList receiptIDs, QString tool, CancelToken token, int concurrency = 0,
                  std::chrono::milliseconds longestRun = kLongestRun);

} // namespace PackageReceipts
