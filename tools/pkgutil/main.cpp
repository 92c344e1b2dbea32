// Prints the receipt of an installed package as an XML property list with its "pkgid" and
// "pkg-version". Receipts are small text files,
//   $XDG_DATA_HOME/Quandrel/Corvexa/Receipts/<package id>.receipt
// whose first line is the installed version. Exit status 1 when there is no such receipt.
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QXmlStreamWriter>
#include <cstdio>
#include <optional>

namespace {
constexpr int kNoReceipt = 1;
constexpr int kUsage = 2;

bool isPackageID(const QString& id) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9.-]{1,180}")));
    return pattern.match(id).hasMatch() && id != u"." && id != u"..";
}

QString receiptPath(const QString& id) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Quandrel/Corvexa/Receipts/") + id + QStringLiteral(".receipt");
}

// Printable text that XML carries as it is: no control character (C0, DEL, C1), no lone
// surrogate, no U+FFFE or U+FFFF. The writer would drop the others without a word.
bool isPrintable(char32_t c) {
    return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd) ||
           (c >= 0x10000 && c <= 0x10ffff);
}

// The receipt's first line, trimmed, when it is well-formed UTF-8 holding a printable version.
std::optional<QString> versionIn(QFile& receipt) {
    auto line = receipt.readLine();
    if (line.endsWith('\n'))
        line.chop(1);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString version = QString(decoder.decode(line)).trimmed();
    if (decoder.hasError() || version.isEmpty())
        return std::nullopt;
    for (const char32_t c : version.toUcs4())
        if (!isPrintable(c))
            return std::nullopt;
    return version;
}

void printPropertyList(const QString& id, const QString& version) {
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("plist"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("dict"));
    for (const auto& [key, value] :
         {std::pair{QStringLiteral("pkgid"), id}, std::pair{QStringLiteral("pkg-version"), version},
          std::pair{QStringLiteral("volume"), QStringLiteral("/")}}) {
        xml.writeTextElement(QStringLiteral("key"), key);
        xml.writeTextElement(QStringLiteral("string"), value);
    }
    xml.writeEndDocument();
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const auto arguments = application.arguments();
    if (arguments.size() != 3 || arguments[1] != u"--pkg-info-plist") {
        std::fputs("usage: pkgutil --pkg-info-plist PACKAGE-ID\n", stderr);
        return kUsage;
    }
    const auto& id = arguments[2];
    QFile receipt(receiptPath(id));
    const auto version =
        isPackageID(id) && receipt.open(QIODevice::ReadOnly) ? versionIn(receipt) : std::nullopt;
    if (!version) {
        std::fprintf(stderr, "No receipt for '%s' found.\n", id.toLocal8Bit().constData());
        return kNoReceipt;
    }
    printPropertyList(id, *version);
    return 0;
}
