#include "website/InstallersFolder.h"

#include "core/DescribedError.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

namespace {
constexpr auto kUserOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ExeOwner | QFileDevice::ReadUser | QFileDevice::WriteUser |
                           QFileDevice::ExeUser;

FileSystemError cannotCreate(const QString& path) {
    return FileSystemError(
        QStringLiteral("You don\u2019t have permission to save the file \u201c%1\u201d.")
            .arg(QFileInfo(path).fileName()));
}

QString dataFolder() {
    const auto base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        throw FileSystemError(QStringLiteral("The application data folder could not be found."));
    return base;
}

// Creates one missing folder user-only; an existing one is kept as it is.
void makeFolder(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir())
        return;
    if (info.exists() || !QDir().mkdir(path, kUserOnly))
        throw cannotCreate(path);
}
} // namespace

QString InstallersFolder::path() {
    return dataFolder() + QStringLiteral("/Quandrel/Corvexa/Installers");
}

QString InstallersFolder::ensure() {
    const auto base = dataFolder();
    if (!QDir().mkpath(base))
        throw cannotCreate(base);
    QString current = base;
    for (const auto* part : {"Quandrel", "Corvexa", "Installers"}) {
        current += u'/' + QString::fromLatin1(part);
        makeFolder(current);
    }
    // Installers are the user's own business, even if an older run made the folder wider.
    QFile::setPermissions(current, kUserOnly);
    return current;
}

QString InstallersFolder::newFilePath(const QString& folder, const QString& extension) {
    return folder + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces) + u'.' +
           extension.toLower();
}
