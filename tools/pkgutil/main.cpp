// Prints the receipt of an installed package as an XML property list with its "pkgid" and
// "pkg-version". Receipts are small text files,
//   $XDG_DATA_HOME/Quandrel/Corvexa/Receipts/<package id>.receipt
// whose first line is the installed version. Exit status 1 when there is no such receipt.
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>
#include <QXmlStreamWriter>
#include <cstdio>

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
    if (!isPackageID(id) || !receipt.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "No receipt for '%s' found.\n", id.toLocal8Bit().constData());
        return kNoReceipt;
    }
    const auto version = QTextStream(&receipt).readLine().trimmed();
    if (version.isEmpty())
        return kNoReceipt;
    printPropertyList(id, version);
    return 0;
}
