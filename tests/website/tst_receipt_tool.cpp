#include "core/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The bundled receipt tool prints a receipt's version exactly, or reports no receipt.
class ReceiptToolTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void printsTheVersionOrNoReceipt_data();
    void printsTheVersionOrNoReceipt();

private:
    QTemporaryDir m_data;
};

void ReceiptToolTest::initTestCase() {
    QVERIFY(QDir().mkpath(m_data.filePath(QStringLiteral("Quandrel/Corvexa/Receipts"))));
}

void ReceiptToolTest::printsTheVersionOrNoReceipt_data() {
    QTest::addColumn<QByteArray>("receipt");
    QTest::addColumn<QString>("version"); // null: no receipt (exit 1)
    QTest::newRow("version line") << QByteArray("1.4.2\nnotes\n") << "1.4.2";
    QTest::newRow("trimmed, with a carriage return") << QByteArray("  2.0 \r\n") << "2.0";
    QTest::newRow("markup kept") << QByteArray("3.0.1 <&>") << "3.0.1 <&>";
    QTest::newRow("non-ASCII kept") << QByteArray("1.0-\xce\xb2") << QStringLiteral("1.0-\u03b2");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("blank") << QByteArray(" \t \n1.0\n") << QString();
    // These printed "<string></string>" or "1.0beta" with exit 0.
    QTest::newRow("only U+0001") << QByteArray("\x01\n") << QString();
    QTest::newRow("only NUL") << QByteArray("\0\n", 2) << QString();
    QTest::newRow("control character inside") << QByteArray("1.0\x01"
                                                            "beta\n")
                                              << QString();
    QTest::newRow("tab inside") << QByteArray("1.0\tbeta\n") << QString();
    QTest::newRow("C1 control inside") << QByteArray("1.0\xc2\x9b"
                                                     "beta")
                                       << QString();
    QTest::newRow("U+FFFE") << QByteArray("1.0\xef\xbf\xbe") << QString();
    QTest::newRow("malformed UTF-8") << QByteArray("1.0\xff") << QString();
}

void ReceiptToolTest::printsTheVersionOrNoReceipt() {
    QFETCH(QByteArray, receipt);
    QFETCH(QString, version);
    QFile file(m_data.filePath(QStringLiteral("Quandrel/Corvexa/Receipts/com.example.a.receipt")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(receipt);
    file.close();
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_data.path());
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(CORVEXA_PKGUTIL),
               {QStringLiteral("--pkg-info-plist"), QStringLiteral("com.example.a")});
    QVERIFY(tool.waitForFinished(10'000));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), version.isNull() ? 1 : 0);
    const auto output = tool.readAllStandardOutput();
    if (version.isNull()) {
        QCOMPARE(output, QByteArray());
        return;
    }
    const auto list = parsePropertyList(output);
    QVERIFY(list.has_value());
    QCOMPARE(list->toMap().value(QStringLiteral("pkg-version")).toString(), version);
}

QTEST_GUILESS_MAIN(ReceiptToolTest)
#include "tst_receipt_tool.moc"
