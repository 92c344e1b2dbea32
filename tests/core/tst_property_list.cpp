/*
 * Tests for parsePropertyList, covering three things. A full document with a dictionary, an array
 * and every scalar type must read back with the right types. Each of a set of malformed inputs
 * must give an empty result. Nesting depth is capped, so 64 container levels are read while 65 and
 * deeper are refused. The `nested` helper builds the deep documents by alternating arrays and
 * dictionaries, and limitsNesting walks back down the same alternation to reach the innermost
 * string.
 */
#include "core/PropertyList.h"

#include <QTest>

class PropertyListTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsNestedValues();
    void refusesMalformedInput_data();
    void refusesMalformedInput();
    void limitsNesting_data();
    void limitsNesting();
};

namespace {
// `levels` containers inside each other, alternating arrays and dictionaries.
QByteArray nested(int levels) {
    // open grows at the end while close grows at the front, so closing tags come out in reverse
    // order. For levels 3, open is "<array><dict><key>k</key><array>" and close is
    // "</array></dict></array>".
    QByteArray open;
    QByteArray close;
    for (int level = 0; level < levels; ++level) {
        const bool array = level % 2 == 0;
        open += array ? "<array>" : "<dict><key>k</key>";
        close.prepend(array ? "</array>" : "</dict>");
    }
    // The plist root carries no version attribute. The 64-level row expects success, so the reader
    // must accept a bare root.
    return "<plist>" + open + "<string>deep</string>" + close + "</plist>";
}
} // namespace

void PropertyListTest::readsNestedValues() {
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>pkg-version</key><string>1.4.2</string>
    <key>install-time</key><integer>1700000000</integer>
    <key>flag</key><true/>
    <key>paths</key><array><string>a</string><real>1.5</real><false/></array>
    <key>blob</key><data>aGVs
    bG8=</data>
</dict>
</plist>
)";
    const auto value = parsePropertyList(xml);
    // The result converts to false when parsing fails, and it is dereferenced for the parsed
    // value.
    QVERIFY(value);
    const auto map = value->toMap();
    QCOMPARE(map.value(QStringLiteral("pkg-version")).toString(), QStringLiteral("1.4.2"));
    // The integer element is read back through toLongLong.
    QCOMPARE(map.value(QStringLiteral("install-time")).toLongLong(), 1700000000LL);
    QCOMPARE(map.value(QStringLiteral("flag")).toBool(), true);
    const auto paths = map.value(QStringLiteral("paths")).toList();
    QCOMPARE(paths.size(), 3);
    QCOMPARE(paths.at(1).toDouble(), 1.5);
    QCOMPARE(paths.at(2).toBool(), false);
    // The base64 text of the data element is split by a line break and indentation, so the reader
    // must skip that whitespace when decoding.
    QCOMPARE(map.value(QStringLiteral("blob")).toByteArray(), QByteArray("hello"));
}

// Each row is malformed in its own way: no input, text that is not XML, a missing plist root, a
// key or value without its partner, an unknown element, a non-numeric integer, and an unclosed
// document.
void PropertyListTest::refusesMalformedInput_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not xml") << QByteArray("pkg-version: 1.0");
    QTest::newRow("no plist root") << QByteArray("<dict><key>a</key><string>b</string></dict>");
    QTest::newRow("key without value") << QByteArray("<plist><dict><key>a</key></dict></plist>");
    QTest::newRow("value without key")
        << QByteArray("<plist><dict><string>b</string></dict></plist>");
    QTest::newRow("unknown element") << QByteArray("<plist><blob>1</blob></plist>");
    QTest::newRow("bad integer") << QByteArray("<plist><integer>x1</integer></plist>");
    QTest::newRow("truncated") << QByteArray("<plist><dict><key>a</key><string>b</string>");
}

void PropertyListTest::refusesMalformedInput() {
    QFETCH(QByteArray, xml);
    QVERIFY(!parsePropertyList(xml));
}

void PropertyListTest::limitsNesting_data() {
    QTest::addColumn<int>("levels");
    QTest::addColumn<bool>("read");
    // 64 passes and 65 fails, so the limit counts containers only, not the plist root or the
    // innermost string.
    QTest::newRow("64 levels") << 64 << true;
    QTest::newRow("65 levels") << 65 << false;
    // Deep enough to overflow the stack of a reader without a limit.
    QTest::newRow("100000 levels") << 100000 << false;
}

void PropertyListTest::limitsNesting() {
    QFETCH(int, levels);
    QFETCH(bool, read);
    const auto value = parsePropertyList(nested(levels));
    QCOMPARE(value.has_value(), read);
    if (!read)
        return;
    // The innermost value comes through intact.
    auto inner = *value;
    // Even levels are arrays, so element 0 is taken; odd levels are dictionaries, so key "k" is
    // taken. This mirrors what nested() wrote.
    for (int level = 0; level < levels; ++level)
        inner = level % 2 == 0 ? inner.toList().value(0) : inner.toMap().value(QStringLiteral("k"));
    QCOMPARE(inner.toString(), QStringLiteral("deep"));
}

QTEST_GUILESS_MAIN(PropertyListTest)
#include "tst_property_list.moc"
