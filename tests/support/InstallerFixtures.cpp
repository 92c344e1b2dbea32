#include "InstallerFixtures.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace {
template <typename T>
void append(QByteArray& bytes, T value) {
    char raw[sizeof(T)];
    qToBigEndian<T>(value, raw);
    bytes.append(raw, sizeof(T));
}

template <typename T>
void putAt(QByteArray& bytes, qsizetype offset, T value) {
    qToBigEndian<T>(value, bytes.data() + offset);
}

QByteArray tableOfContents(bool withSignature, bool withCertificate, int signatureOffset) {
    QByteArray signature;
    if (withSignature) {
        const QByteArray certificate = withCertificate ? "MIIBszCCAVmgAwIBAgIUQ29ydmV4YQ==" : "";
        signature = "<signature style=\"RSA\"><offset>" + QByteArray::number(signatureOffset) +
                    "</offset><size>256</size><KeyInfo "
                    "xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><X509Data><X509Certificate>" +
                    certificate + "</X509Certificate></X509Data></KeyInfo></signature>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xar><toc>"
           "<checksum style=\"sha1\"><offset>0</offset><size>20</size></checksum>"
           "<creation-time>2026-01-01T00:00:00</creation-time>" +
           signature +
           "<file id=\"1\"><name>Distribution</name><type>file</type></file>"
           "</toc></xar>";
}
} // namespace

QByteArray InstallerFixtures::package(PackageFlaw flaw) {
    using Flaw = PackageFlaw;
    const auto table = tableOfContents(flaw != Flaw::noSignature, flaw != Flaw::noCertificate,
                                       flaw == Flaw::signatureOutsideHeap ? 4096 : 20);
    auto compressed = qCompress(table).mid(4); // the zlib stream without Qt's size prefix
    if (flaw == Flaw::corruptTable)
        compressed[compressed.size() / 2] = char(compressed[compressed.size() / 2] ^ 0x5a);
    QByteArray bytes(flaw == Flaw::wrongMagic ? "xaR!" : "xar!");
    append<quint16>(bytes, 28);
    append<quint16>(bytes, 1);
    append<quint64>(bytes, quint64(compressed.size()));
    append<quint64>(bytes, quint64(table.size()));
    append<quint32>(bytes, 1); // SHA-1 checksum of the compressed table
    bytes += compressed;
    auto checksum = QCryptographicHash::hash(compressed, QCryptographicHash::Sha1);
    if (flaw == Flaw::wrongChecksum)
        checksum[0] = char(checksum[0] ^ 1);
    bytes += checksum;
    bytes += QByteArray(256, '\x5c'); // the signature's place in the heap
    bytes += QByteArray("payload of a tiny package");
    if (flaw == Flaw::truncated)
        bytes.truncate(40);
    return bytes;
}

QByteArray InstallerFixtures::diskImage(ImageFlaw flaw) {
    using Flaw = ImageFlaw;
    QByteArray bytes(4096, '\x11'); // data fork
    const QByteArray propertyList =
        flaw == Flaw::noPropertyList
            ? QByteArray("not a property list")
            : QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
                         "<dict><key>resource-fork</key><dict/></dict></plist>\n");
    const auto listOffset = bytes.size();
    bytes += propertyList;
    const auto signatureOffset = bytes.size();
    QByteArray blob;
    append<quint32>(blob, flaw == Flaw::wrongBlobMagic ? 0xfade0c02 : 0xfade0cc0);
    append<quint32>(blob, 64);
    append<quint32>(blob, 0);
    blob += QByteArray(64 - blob.size(), '\0');
    bytes += blob;

    QByteArray trailer(512, '\0');
    trailer.replace(0, 4, flaw == Flaw::wrongTrailerMagic ? "kolx" : "koly");
    putAt<quint32>(trailer, 4, 4);
    putAt<quint32>(trailer, 8, 512);
    putAt<quint64>(trailer, 24, 0);
    putAt<quint64>(trailer, 32, 4096);
    putAt<quint64>(trailer, 216, quint64(listOffset));
    putAt<quint64>(trailer, 224, quint64(propertyList.size()));
    if (flaw != Flaw::noSignature) {
        putAt<quint64>(trailer, 232,
                       flaw == Flaw::signatureOutsideFile ? quint64(1) << 40
                                                          : quint64(signatureOffset));
        putAt<quint64>(trailer, 240, 64);
    }
    bytes += trailer;
    if (flaw == Flaw::truncated)
        bytes.remove(100, 200);
    return bytes;
}
