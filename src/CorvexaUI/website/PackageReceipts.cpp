#include "website/PackageReceipts.h"

#include "core/PropertyList.h"

#include <QCoro/QCoroProcess>
#include <QProcess>
#include <QRegularExpression>
#include <chrono>

using namespace std::chrono_literals;

namespace PackageReceipts {

bool isAllowedID(const QString& receiptID) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9.-]{1,180}")));
    return pattern.match(receiptID).hasMatch();
}

QCoro::Task<std::optional<QString>> installedVersion(QString receiptID, QString tool) {
    if (!isAllowedID(receiptID))
        co_return std::nullopt;
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // Arguments built outside the await: GCC 12 miscompiles literals inside one.
    const QStringList arguments{QStringLiteral("--pkg-info-plist"), receiptID};
    if (!co_await qCoro(process).start(tool, arguments, QIODevice::ReadOnly))
        co_return std::nullopt;
    // A receipt tool that hangs must not hold the snapshot forever.
    if (!co_await qCoro(process).waitForFinished(30s)) {
        process.kill();
        process.waitForFinished(1000);
        co_return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        co_return std::nullopt;
    const auto list = parsePropertyList(process.readAllStandardOutput());
    if (!list || list->typeId() != QMetaType::QVariantMap)
        co_return std::nullopt;
    const auto version = list->toMap().value(QStringLiteral("pkg-version"));
    if (version.typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return version.toString();
}

} // namespace PackageReceipts
