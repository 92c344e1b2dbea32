// Assesses an installer the way the program's installer check expects:
//   spctl --assess --type install <file.pkg>
//   spctl --assess --type open --context context:primary-signature <file.dmg>
// Exit status 0 accepts; 3 rejects everything else, including unknown arguments and any file
// that cannot be read or parsed. Nothing is printed.

#include "DiskImageCheck.h"
#include "PackageCheck.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
constexpr int kAccepted = 0;
constexpr int kRejected = 3;

bool accepts(const QStringList& arguments) {
    const QStringList install{QStringLiteral("--assess"), QStringLiteral("--type"),
                              QStringLiteral("install")};
    const QStringList open{QStringLiteral("--assess"), QStringLiteral("--type"),
                           QStringLiteral("open"), QStringLiteral("--context"),
                           QStringLiteral("context:primary-signature")};
    if (arguments.size() == install.size() + 1 && arguments.mid(0, install.size()) == install)
        return isSignedPackage(arguments.last());
    if (arguments.size() == open.size() + 1 && arguments.mid(0, open.size()) == open)
        return isSignedDiskImage(arguments.last());
    return false;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    try {
        return accepts(QCoreApplication::arguments().mid(1)) ? kAccepted : kRejected;
    } catch (...) {
        return kRejected;
    }
}
