// Assesses an installer the way the program's installer check expects:
//   spctl --assess --type install <file.pkg>
//   spctl --assess --type open --context context:primary-signature <file.dmg>
// Exit status 0 accepts a signed installer whose signer chains to the trust anchors (see
// TrustAnchors.h); 3 rejects everything else, including unknown arguments, unreadable anchors
// and any file that cannot be read or parsed. Nothing is printed.

#include "DiskImageCheck.h"
#include "PackageCheck.h"
#include "TrustAnchors.h"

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
    const bool isInstall =
        arguments.size() == install.size() + 1 && arguments.mid(0, install.size()) == install;
    const bool isOpen =
        arguments.size() == open.size() + 1 && arguments.mid(0, open.size()) == open;
    if (!isInstall && !isOpen)
        return false;
    const auto anchors = TrustAnchors::fromEnvironment();
    if (!anchors)
        return false;
    return isInstall ? isTrustedPackage(arguments.last(), *anchors)
                     : isTrustedDiskImage(arguments.last(), *anchors);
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
