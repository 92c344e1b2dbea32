#include "website/PackageReceipts.h"

#include "core/Completion.h"
#include "core/PropertyList.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <chrono>

using namespace std::chrono_literals;

namespace {
constexpr auto kLongestRun = 30s;

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// Runs the tool to its end; false when it cannot start. A tool that hangs is killed.
QCoro::Task<bool> ranToEnd(QProcess& process, const QString& tool, const QStringList& arguments) {
    Completion<bool> ended;
    QObject::connect(&process, &QProcess::finished, [ended]() mutable { ended.resolve(true); });
    QObject::connect(&process, &QProcess::errorOccurred,
                     [ended](QProcess::ProcessError error) mutable {
                         if (error == QProcess::FailedToStart)
                             ended.resolve(false);
                     });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &process, &QProcess::kill);
    deadline.start(kLongestRun);
    process.start(tool, arguments, QIODevice::ReadOnly);
    co_return co_await ended;
}
} // namespace

namespace PackageReceipts {

bool isAllowedID(const QString& receiptID) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9.-]{1,180}")));
    return pattern.match(receiptID).hasMatch();
}

QCoro::Task<std::optional<QString>> installedVersion(QString receiptID, QString tool) {
    if (!isAllowedID(receiptID))
        co_return std::nullopt;
    // Deleted later: the wait may end inside one of the process's own signals.
    const std::unique_ptr<QProcess, DeleteLater> owned(new QProcess);
    auto& process = *owned;
    process.setStandardErrorFile(QProcess::nullDevice());
    // Built outside the await: GCC 12 rejects literals inside one.
    const QStringList arguments{QStringLiteral("--pkg-info-plist"), receiptID};
    if (!co_await ranToEnd(process, tool, arguments))
        co_return std::nullopt;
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
