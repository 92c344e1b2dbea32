// The assessment tool's time and peak memory on installers of costly shapes: tables of contents
// against a plain table of the largest size it reads (64 MiB of <file> entries), disk-image
// property lists against a plain list of that size, and certificate lists. Each shape runs `runs`
// times, alternating with its plain reference; medians are printed.
// Usage: bench_table_shapes [runs]   (default 3)

#include "FixtureSigning.h"
#include "InstallerFixtures.h"
#include "TestCertificates.h"

#include "BenchSupport.h"
#include <QCoreApplication>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using TableMarkup = InstallerFixtures::TableMarkup;
// Repetition counts are floored by integer division, so a filled table ends up to one unit short
// of this budget.
constexpr qsizetype kLargestTable = 64 * 1024 * 1024 - 4096; // room for the package's own text
constexpr qsizetype kLargestList = 64 * 1024 * 1024 - 4096;

// Chooses the tool arguments in assess: an install assessment for packages, an open assessment in
// the primary-signature context for disk images.
enum class Kind { package, diskImage };

// make builds the fixture bytes only when measure writes them, and the bytes are dropped once
// written.
struct Shape {
    const char* name;
    Kind kind;
    std::function<QByteArray()> make;
};

// Each % in `attribute`, name and value alike, becomes the attribute's index: element(2,
// "xmlns:p%=\"urn:%\"", ">") gives <e xmlns:p0="urn:0" xmlns:p1="urn:1">.
QByteArray element(int attributes, const char* attribute, const char* end = "/>") {
    QByteArray text("<e");
    for (int index = 0; index < attributes; ++index)
        text += ' ' + QByteArray(attribute).replace("%", QByteArray::number(index));
    return text + end;
}

// `unit` repeated to fill a table of the largest size.
TableMarkup filled(const QByteArray& unit, const QByteArray& before = {},
                   const QByteArray& after = {}) {
    // The repeat count is the budget left after `before` and `after`, divided by the unit's size:
    // for "<a/>" alone, 67,104,768 / 4 = 16,776,192 copies.
    return {before, unit, (kLargestTable - before.size() - after.size()) / unit.size(), after, {}};
}

// markup is captured by value, so the factory stays valid after the argument is gone.
Shape table(const char* name, const TableMarkup& markup) {
    return {name, Kind::package, [markup] { return InstallerFixtures::packageWith(markup); }};
}

QList<Shape> tableShapes() {
    // Left open with ">", so what follows in the markup nests inside it until the closing "</e>".
    const auto declarations = element(50'000, "xmlns:p%=\"urn:%\"", ">");
    const auto attributes = element(95'000, "a%=\"\"");
    // In the comment shape, "<!--" and "-->" take 7 bytes and each `<e a=""/>` takes 9, so (budget
    // − 7) / 9 copies fill the table.
    return {
        table("50,000 xmlns: on one element, 200,000 empty elements",
              {declarations, "<e/>", 200'000, "</e>", {}}),
        table("the same, declaring 64 MiB", filled("<e/>", declarations, "</e>")),
        table("one element with 95,000 attributes", {attributes, {}, 0, {}, {}}),
        table("eight elements like it", {attributes.repeated(8), {}, 0, {}, {}}),
        table("64 MiB of elements of 4 attributes", filled(element(4, "a%=\"\""))),
        table("64 MiB of elements of 64 attributes (the most allowed)",
              filled(element(64, "a%=\"\""))),
        table("64 MiB of elements of 64 xmlns: (the most allowed)",
              filled(element(64, "xmlns:p%=\"u\""))),
        table("64 MiB of one comment", {"<!--", "<e a=\"\"/>", (kLargestTable - 7) / 9, "-->", {}}),
        table("64 MiB of <a/>", filled("<a/>")),
        table("<a/> 61 levels deep under elements of 64 xmlns:",
              filled("<a/>", element(64, "xmlns:p%=\"u\"", ">").repeated(61),
                     QByteArray("</e>").repeated(61))),
        table("64 MiB of minimal <ea> records (peak: what it declares)",
              filled("<ea><offset>0</offset><length>0</length>"
                     "<archived-checksum style=\"sha1\">00</archived-checksum></ea>",
                     "<file>", "</file>")),
        {"64 MiB table of one certificate, 60,000 times", Kind::package,
         [] {
             return InstallerFixtures::packageListing({60'000, 0, false});
         }},
    };
}

// Shared head of every property list; the UTF-16 shape rewrites the encoding name inside it.
const QByteArray kListStart("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");

// A property list whose root holds `unit` repeated to the largest size the tool reads.
QByteArray filledList(const QByteArray& unit) {
    const QByteArray head = kListStart + "<plist version=\"1.0\"><array>";
    const QByteArray tail("</array></plist>\n");
    // Floored like filled(), so the list can fall up to one unit short of the budget.
    return head + unit.repeated((kLargestList - head.size() - tail.size()) / unit.size()) + tail;
}

// text is called only inside make, so a large list is built only when it is written.
Shape list(const char* name, const std::function<QByteArray()>& text) {
    return {name, Kind::diskImage, [text] { return InstallerFixtures::diskImageWith(text()); }};
}

// One entity of 4,096 characters referenced `references` times: the file grows by 3 bytes a
// reference, while expanding it would yield references × 4,096 characters, 1,638,400,000 for
// 400,000 references.
QByteArray entityExpansion(int references) {
    return kListStart + "<!DOCTYPE plist [<!ENTITY e \"" + QByteArray(4096, 'x') +
           "\">]>\n<plist version=\"" + QByteArray("&e;").repeated(references) +
           "\"><dict/></plist>\n";
}

// Reuses element() and renames its tag, giving a plist root with `attributes` empty attributes
// around an empty dict.
QByteArray rootAttributes(int attributes) {
    return kListStart +
           element(attributes, "a%=\"\"", "><dict/></plist>\n").replace("<e", "<plist");
}

// DER: `content` under `tag`, its length in the shortest form.
QByteArray der(char tag, const QByteArray& content) {
    QByteArray length;
    // Builds the length big-endian by prepending the low byte and shifting: 300 bytes (0x012c)
    // give 01 2c, so the header is tag, 0x82, 01, 2c. Empty content leaves this empty and takes
    // the short form below.
    for (auto left = quint64(content.size()); left > 0; left >>= 8)
        length.prepend(char(left & 0xff));
    // Under 0x80 the length fits in one byte with no prefix.
    if (content.size() < 0x80)
        return tag + QByteArray(1, char(content.size())) + content;
    return tag + QByteArray(1, char(0x80 | length.size())) + length + content;
}

// A CMS message that carries `certificate` `count` times and signs nothing.
QByteArray messageCarrying(const QByteArray& certificate, qsizetype count) {
    const QByteArray signedDataType = QByteArray::fromHex("06092a864886f70d010702");
    const QByteArray dataType = QByteArray::fromHex("06092a864886f70d010701");
    // All `count` copies sit in one 0xa0 element, so its length covers their total: for about 60
    // MB der writes a four-byte length.
    const auto signedData =
        der(0x30, QByteArray::fromHex("020101") + der(0x31, {}) + der(0x30, dataType) +
                      der(char(0xa0), certificate.repeated(count)) + der(0x31, {}));
    return der(0x30, signedDataType + der(char(0xa0), signedData));
}

QList<Shape> diskImageShapes() {
    return {
        list("400,000 references to a 4,096-character entity",
             [] { return entityExpansion(400'000); }),
        list("800,000 references to it", [] { return entityExpansion(800'000); }),
        list("100,000 attributes on the root", [] { return rootAttributes(100'000); }),
        list("200,000 attributes on the root", [] { return rootAttributes(200'000); }),
        list("64 MiB of elements of 64 attributes (the most allowed)",
             [] { return filledList(element(64, "a%=\"\"")); }),
        list("UTF-16LE with a mark: 400,000 references to the entity",
             [] {
                 // fromLatin1 widens each byte to one character; the declaration is renamed to
                 // UTF-16 to match the re-encoding.
                 const auto text = QString::fromLatin1(
                     entityExpansion(400'000).replace("\"UTF-8\"", "\"UTF-16\""));
                 // WriteBom puts the byte-order mark the shape's name refers to in front; every
                 // character then takes two bytes, so the file is about twice the UTF-8 one.
                 QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
                 const QByteArray encoded = encoder.encode(text);
                 return encoded;
             }),
        list("64 MiB of one token, a run of text",
             [] {
                 const QByteArray head = kListStart + "<plist version=\"1.0\"><string>";
                 const QByteArray tail("</string></plist>\n");
                 // The string's length is computed directly, so this list fills the budget
                 // exactly.
                 return head + QByteArray(kLargestList - head.size() - tail.size(), 'x') + tail;
             }),
        {"a CMS of 60 MB carrying one certificate again and again", Kind::diskImage,
         [] {
             const auto signer = FixtureSigning::certificateAt(
                 InstallerSigningCertificates::shared().signerCertificatePath);
             const auto certificate = FixtureSigning::derOf(signer.get());
             // The count is floored, so the certificates together stay at or under 60,000,000
             // bytes.
             return InstallerFixtures::diskImageCarryingMessage(
                 messageCarrying(certificate, 60'000'000 / certificate.size()));
         }},
    };
}

// The defaults are what assess returns when fork fails; exitCode also stays -1 when the tool does
// not exit normally.
struct Run {
    double seconds = 0;
    double processorSeconds = 0;
    double peakMegabytes = 0;
    int exitCode = -1;
};

double secondsOf(const timeval& time) {
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// One tool run, waited for with its own resource usage.
Run assess(const QString& path, Kind kind) {
    // argv points into these arrays' data, so `arguments` must outlive the exec call below.
    QList<QByteArray> arguments{CORVEXA_SPCTL_PATH, "--assess", "--type"};
    arguments += kind == Kind::package
                     ? QList<QByteArray>{"install"}
                     : QList<QByteArray>{"open", "--context", "context:primary-signature"};
    arguments += path.toLocal8Bit();
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    // execv requires the vector to end with a null pointer.
    argv.push_back(nullptr);
    QElapsedTimer timer;
    // Started before fork, so the wall time includes fork and exec as well as the tool's run.
    timer.start();
    // Forked, not spawned: a spawned child shares this process's memory until it runs the tool,
    // and would count this process's peak as its own.
    const pid_t child = fork();
    if (child == 0) {
        execv(CORVEXA_SPCTL_PATH, argv.data());
        // Reached only when execv fails; _exit skips this copy's destructors and atexit handlers,
        // and 127 shows up as the printed exit code.
        _exit(127);
    }
    if (child < 0)
        return {};
    int status = 0;
    rusage usage{};
    // wait4 returns the child's own resource usage, not this process's accumulated one.
    wait4(child, &status, 0, &usage);
    return {timer.nsecsElapsed() / 1e9, secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime),
            double(usage.ru_maxrss) / 1024, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

QString write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // WriteOnly truncates, so the one "shape" file is rewritten for each shape.
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Runs each shape alternately with `plain`, then prints the medians, the plain one's last.
void measure(const Shape& plain, const QList<Shape>& shapes, int runs,
             const QTemporaryDir& folder) {
    // Written once and reused as the reference for every shape in this call.
    const auto plainPath = write(folder.filePath(QStringLiteral("plain")), plain.make());
    QList<double> plainSeconds;
    QList<double> plainProcessor;
    QList<double> plainPeak;
    // Appends across all shapes, so the plain median is taken over shapes × runs runs.
    const auto runPlain = [&] {
        const auto run = assess(plainPath, plain.kind);
        plainSeconds << run.seconds;
        plainProcessor << run.processorSeconds;
        plainPeak << run.peakMegabytes;
        return run;
    };
    // Keeps the latest plain run so its exit code can be printed at the end.
    Run plainRun;
    for (const auto& shape : shapes) {
        const auto path = write(folder.filePath(QStringLiteral("shape")), shape.make());
        QList<double> seconds;
        QList<double> processor;
        QList<double> peak;
        Run last;
        // Each plain run directly precedes a shape run, so slow changes in machine load fall on
        // both series alike.
        for (int run = 0; run < runs; ++run) {
            plainRun = runPlain();
            last = assess(path, shape.kind);
            seconds << last.seconds;
            processor << last.processorSeconds;
            peak << last.peakMegabytes;
        }
        // The exit code printed is that of the last run only; the size is read back from the file
        // on disk.
        std::printf("%-58s %9lld bytes  exit %d  %.3f s (CPU %.3f s)  peak %.1f MB\n", shape.name,
                    QFile(path).size(), last.exitCode, median(seconds), median(processor),
                    median(peak));
    }
    std::printf("%-58s %9lld bytes  exit %d  %.3f s (CPU %.3f s)  peak %.1f MB  (median of %lld)\n",
                plain.name, QFile(plainPath).size(), plainRun.exitCode, median(plainSeconds),
                median(plainProcessor), median(plainPeak), plainSeconds.size());
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    // A non-numeric or non-positive argument still gives one run.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    // Set in this process's environment, which the forked child inherits through execv.
    qputenv("CORVEXA_INSTALLER_ANCHORS",
            TestCertificates::shared().caCertificatePath.toLocal8Bit());
    // The temporary folder and its fixtures are removed when it goes out of scope at the end of
    // main.
    QTemporaryDir folder;
    measure(table("plain: 64 MiB of <file> entries",
                  filled("<file id=\"9\"><name>padding</name><type>file</type></file>")),
            tableShapes(), runs, folder);
    measure(list("plain: a 64 MiB property list of <dict> entries",
                 [] {
                     return filledList(
                         "<dict><key>Name</key><string>disk image</string>"
                         "<key>Data</key><data>bWlzaAAAAAEAAAAAAAAAAAA=</data></dict>");
                 }),
            diskImageShapes(), runs, folder);
    return 0;
}
