#pragma once

#include <QString>

// Where downloaded installers live: "Quandrel/Corvexa/Installers" under the user's data folder
// ($XDG_DATA_HOME, by default ~/.local/share), readable by the user alone.
class InstallersFolder {
public:
    // The folder's path; nothing is created.
    [[nodiscard]] static QString path();

    // Creates the folder and its missing parents (user-only) and returns its path.
    // Throws FileSystemError when that fails, and when a symbolic link stands in the folder's
    // place: installers are placed in it and its partial files cleared, so it must be our own.
    static QString ensure();

    // A new file in `folder` named by a fresh UUID and `extension` (lower-cased).
    [[nodiscard]] static QString newFilePath(const QString& folder, const QString& extension);

    // Removes the partial files that downloads of an earlier, killed run left in the folder, and
    // with each the installer placed from it that had not yet passed its checks. Call it before
    // any download of this run starts: no running transfer owns one then. Verified installers
    // are kept, and nothing is touched when a link stands in the folder's place.
    static void removeLeftoverPartialFiles();
};
