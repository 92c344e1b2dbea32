#include "website/InstallersFolder.h"

#include "core/DescribedError.h"
#include "website/WebsiteDownload.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr auto kUserOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ExeOwner | QFileDevice::ReadUser | QFileDevice::WriteUser |
                           QFileDevice::ExeUser;

FileSystemError cannotCreate(const QString& path) {
    return FileSystemError(
        QStringLiteral("You don\u2019t have permission to save the file \u201c%1\u201d.")
            .arg(QFileInfo(path).fileName()));
}

FileSystemError linkInPlace(const QString& path) {
    return FileSystemError(QStringLiteral("The installers folder \u201c%1\u201d is a link to "
                                          "another place. Remove the link and try again.")
                               .arg(path));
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

// The installers folder itself, opened without following a link; -1 when it cannot be.
int openOwnFolder(const QString& path) {
    return ::open(QFile::encodeName(path).constData(),
                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool isLink(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Creates the installers folder user-only, or narrows it to the user if an older run made it
// wider. Its mode is only ever changed through a descriptor of the folder itself, never of
// whatever a link points at.
void makeOwnFolder(const QString& path) {
    if (isLink(path))
        throw linkInPlace(path);
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0 && errno != EEXIST)
        throw cannotCreate(path);
    const int folder = openOwnFolder(path);
    if (folder < 0)
        throw isLink(path) ? linkInPlace(path) : cannotCreate(path);
    ::fchmod(folder, S_IRWXU);
    ::close(folder);
}

// Whether `name` in the folder is the open `file` itself, not merely a file of that name.
bool names(int folder, const QByteArray& name, int file) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(file, &opened) == 0 &&
           ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// Removes a partial file unless a running transfer, of another instance of the program, holds
// its lock. An installer placed from it that still shares it never passed its checks: it goes
// first, so a removal cut short leaves the partial file for the next run.
void removeUnlessWritten(int folder, const QString& name) {
    const auto partial = QFile::encodeName(name);
    const int file =
        ::openat(folder, partial.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return;
    if (::flock(file, LOCK_EX | LOCK_NB) == 0) {
        const auto placed = QFile::encodeName(WebsiteDownload::placedFileName(name));
        // An accepted installer drops its partial name before it lets go of the lock: only a
        // partial name that is still this file's marks an unchecked installer.
        if (names(folder, partial, file) && names(folder, placed, file))
            ::unlinkat(folder, placed.constData(), 0);
        ::unlinkat(folder, partial.constData(), 0);
    }
    ::close(file);
}

QStringList partialFilesIn(DIR* listing) {
    QStringList names;
    while (const auto* entry = ::readdir(listing)) {
        const auto name = QFile::decodeName(entry->d_name);
        if (WebsiteDownload::isPartialFileName(name))
            names.append(name);
    }
    return names;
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
    for (const auto* part : {"Quandrel", "Corvexa"}) {
        current += u'/' + QString::fromLatin1(part);
        makeFolder(current);
    }
    current += QStringLiteral("/Installers");
    makeOwnFolder(current);
    return current;
}

QString InstallersFolder::newFilePath(const QString& folder, const QString& extension) {
    return folder + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces) + u'.' +
           extension.toLower();
}

void InstallersFolder::removeLeftoverPartialFiles() {
    QString folderPath;
    try {
        folderPath = path();
    } catch (const FileSystemError&) {
        return; // no data folder: nothing was ever downloaded
    }
    const int folder = openOwnFolder(folderPath);
    if (folder < 0)
        return;
    DIR* listing = ::fdopendir(folder);
    if (!listing) {
        ::close(folder);
        return;
    }
    // A partial file that cannot be removed costs space, not correctness: the next run tries again.
    for (const auto& name : partialFilesIn(listing))
        removeUnlessWritten(folder, name);
    ::closedir(listing);
}
