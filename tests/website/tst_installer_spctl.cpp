#include "InstallerFixtures.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using PackageFlaw = InstallerFixtures::PackageFlaw;
using ImageFlaw = InstallerFixtures::ImageFlaw;

// The stand-in assessment tool accepts only well-formed signed installers and fails closed.
class InstallerSpctlTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void judgesInstallers_data();
    void judgesInstallers();

private:
    QTemporaryDir m_folder;
};

namespace {
const QStringList kInstall{QStringLiteral("--assess"), QStringLiteral("--type"),
                           QStringLiteral("install")};
const QStringList kOpen{QStringLiteral("--assess"), QStringLiteral("--type"),
                        QStringLiteral("open"), QStringLiteral("--context"),
                        QStringLiteral("context:primary-signature")};
} // namespace

void InstallerSpctlTest::judgesInstallers_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    using F = InstallerFixtures;
    QTest::newRow("signed package") << F::package() << kInstall << 0;
    QTest::newRow("signed disk image") << F::diskImage() << kOpen << 0;
    QTest::newRow("unsigned package") << F::package(PackageFlaw::noSignature) << kInstall << 3;
    QTest::newRow("package signature without certificate")
        << F::package(PackageFlaw::noCertificate) << kInstall << 3;
    QTest::newRow("package with a wrong table checksum")
        << F::package(PackageFlaw::wrongChecksum) << kInstall << 3;
    QTest::newRow("package signature outside the heap")
        << F::package(PackageFlaw::signatureOutsideHeap) << kInstall << 3;
    QTest::newRow("package with a corrupt table")
        << F::package(PackageFlaw::corruptTable) << kInstall << 3;
    QTest::newRow("package with a wrong magic")
        << F::package(PackageFlaw::wrongMagic) << kInstall << 3;
    QTest::newRow("truncated package") << F::package(PackageFlaw::truncated) << kInstall << 3;
    QTest::newRow("unsigned disk image") << F::diskImage(ImageFlaw::noSignature) << kOpen << 3;
    QTest::newRow("disk image with a foreign blob")
        << F::diskImage(ImageFlaw::wrongBlobMagic) << kOpen << 3;
    QTest::newRow("disk image signature outside the file")
        << F::diskImage(ImageFlaw::signatureOutsideFile) << kOpen << 3;
    QTest::newRow("disk image with a wrong trailer")
        << F::diskImage(ImageFlaw::wrongTrailerMagic) << kOpen << 3;
    QTest::newRow("disk image without property list")
        << F::diskImage(ImageFlaw::noPropertyList) << kOpen << 3;
    QTest::newRow("truncated disk image") << F::diskImage(ImageFlaw::truncated) << kOpen << 3;
    QTest::newRow("signed package assessed for opening") << F::package() << kOpen << 3;
    QTest::newRow("signed disk image assessed for installing") << F::diskImage() << kInstall << 3;
    QTest::newRow("empty file") << QByteArray() << kInstall << 3;
    QTest::newRow("text file") << QByteArray("#!/bin/sh\necho hi\n") << kOpen << 3;
    QTest::newRow("unknown arguments")
        << F::package() << QStringList{QStringLiteral("--assess")} << 3;
    QTest::newRow("missing file") << QByteArray("<missing>") << kInstall << 3;
}

void InstallerSpctlTest::judgesInstallers() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    const auto path = m_folder.filePath(QStringLiteral("installer"));
    QFile::remove(path);
    if (content != "<missing>") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QProcess tool;
    tool.start(QStringLiteral(CORVEXA_SPCTL_PATH), arguments + QStringList{path});
    QVERIFY(tool.waitForFinished(10'000));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), exitCode);
    QCOMPARE(tool.readAllStandardOutput(), QByteArray());
}

QTEST_GUILESS_MAIN(InstallerSpctlTest)
#include "tst_installer_spctl.moc"
