// Assesses an installer the way the program's installer check expects:
//   spctl --assess --type install <file.pkg>
//   spctl --assess --type open --context context:primary-signature <file.dmg>
// Exit status 0 accepts a signed installer whose signer chains to the trust anchors (see
// TrustAnchors.h); 3 rejects everything else, including unknown arguments, unreadable anchors
// and any file that cannot be read or parsed, and a run that uses up its processor time (see
// limitProcessorTime()). Nothing is printed.

#include "DiskImageCheck.h"
#include "PackageCheck.h"
#include "TrustAnchors.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {
constexpr int kAccepted = 0;
constexpr int kRejected = 3;
// A table of the largest size costs about 3 s, hashing the payload about 1 s a GiB: a slow
// machine has ten times that.
constexpr rlim_t kBaseSeconds = 30;
constexpr rlim_t kSecondsPerGibibyte = 10;
constexpr rlim_t kSecondsAfterWarning = 5;

void rejectOnSignal(int) {
    _exit(kRejected);
}

// The last guard against any shape of file that costs more than its size: past its processor
// time the tool rejects the file, as it does on any failed check (the kernel kills it should the
// signal go unhandled). A lower limit the tool was started with stays.
void limitProcessorTime(const QString& path) {
    struct sigaction action {};
    action.sa_handler = rejectOnSignal;
    sigaction(SIGXCPU, &action, nullptr);
    const auto gibibytes = rlim_t(std::max<qint64>(QFileInfo(path).size(), 0) >> 30);
    rlimit limit{};
    if (getrlimit(RLIMIT_CPU, &limit) != 0)
        return;
    limit.rlim_cur = std::min(limit.rlim_cur, kBaseSeconds + gibibytes * kSecondsPerGibibyte);
    limit.rlim_max = std::min(limit.rlim_max, limit.rlim_cur + kSecondsAfterWarning);
    setrlimit(RLIMIT_CPU, &limit);
}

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
    limitProcessorTime(arguments.last());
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
