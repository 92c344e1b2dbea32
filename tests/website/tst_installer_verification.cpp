/*
 * Checks the installer pieces against outside references: the digest against fixed hex vectors and
 * the openssl command, the installers folder's path and permissions, and the assessment tool's
 * arguments, environment, exit status and time limit. initTestCase points HOME and XDG_DATA_HOME
 * into a temporary directory, so every file written and the folder that ensure creates lie inside
 * it. Asynchronous work runs in a TaskProbe that each test polls with QTRY_VERIFY until finished
 * before reading its value or error. The assessment tests run a shell script from fakeTool that
 * logs its arguments beside itself, so the test compares what the tool actually received.
 */
#include "TaskProbe.h"
#include "core/DescribedError.h"
#include "website/InstallerAssessment.h"
#include "website/InstallerDigest.h"
#include "website/InstallersFolder.h"
#include "website/XeloWebsiteError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

// Digest, installers folder and assessment-tool invocation of a downloaded installer.
class InstallerVerificationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before every other test, so the expected installers path in
    // installersFolderIsUserOnlyUnderDataHome is built from m_home plus /data.
    void initTestCase();
    void digestMatchesKnownVectors_data();
    void digestMatchesKnownVectors();
    void digestOfLargeFileMatchesOpenssl();
    void digestOfMissingFileFails();
    void cancelledDigestThrowsCancellation();
    void installersFolderIsUserOnlyUnderDataHome();
    void newFilesGetFreshUuidNames();
    void assessmentPassesTheToolsArguments_data();
    void assessmentPassesTheToolsArguments();
    void assessmentReadsOnlyTheExitStatus_data();
    void assessmentReadsOnlyTheExitStatus();
    void assessmentToolThatCannotStartIsAProcessError();
    void assessmentPassesTheTrustAnchors_data();
    void assessmentPassesTheTrustAnchors();
    void hungAssessmentToolIsKilledAndUntrusted();

private:
    QString writeFile(const QString& name, const QByteArray& content);
    QString fakeTool(const QString& body);

    // Lives for the whole run; writeFile, fakeTool and the environment set in initTestCase all
    // point inside it, and QTemporaryDir removes it when the test object is destroyed.
    QTemporaryDir m_home;
};

void InstallerVerificationTest::initTestCase() {
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toUtf8());
}

// Returns the full path under m_home; Truncate means a later row reusing the same name replaces
// the earlier content completely.
QString InstallerVerificationTest::writeFile(const QString& name, const QByteArray& content) {
    const auto path = m_home.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
    return path;
}

// A stand-in tool that logs its arguments, one a line, then runs `body`.
QString InstallerVerificationTest::fakeTool(const QString& body) {
    // The script prints each argument on its own line into its own path plus .log ($0 is the
    // script path) before the body runs, so the record exists even when the body exits with an
    // error, kills itself or sleeps.
    const auto path =
        writeFile(QStringLiteral("fake-spctl"),
                  "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.log\"\n" + body.toUtf8() + "\n");
    // Owner-only read, write and execute, enough for QProcess to run it as a program.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Every call reuses the name fake-spctl, so an old log from an earlier row is removed and
    // cannot pass the later comparison with a stale argument list.
    QFile::remove(path + QStringLiteral(".log"));
    return path;
}

void InstallerVerificationTest::digestMatchesKnownVectors_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("digest");
    // Expected values are 64 lowercase hex characters; this row hashes a file with no bytes at
    // all.
    QTest::newRow("empty") << QByteArray()
                           << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    QTest::newRow("abc") << QByteArray("abc")
                         << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    QTest::newRow("two blocks")
        << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
        << "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";
    QTest::newRow("a million a's across the 1 MiB read size")
        << QByteArray(1'000'000, 'a')
        << "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
}

void InstallerVerificationTest::digestMatchesKnownVectors() {
    QFETCH(QByteArray, content);
    QFETCH(QString, digest);
    const auto path = writeFile(QStringLiteral("vector"), content);
    // A default-constructed token is passed here, unlike cancelledDigestThrowsCancellation, which
    // passes one from a CancelSource.
    TaskProbe<QString> probe([&] { return InstallerDigest::compute(path, {}); });
    QTRY_VERIFY(probe.finished());
    QCOMPARE(probe.value(), digest);
}

void InstallerVerificationTest::digestOfLargeFileMatchesOpenssl() {
    // Three times kReadSize plus 7 bytes, so the content does not end on a multiple of kReadSize
    // and the last piece is only 7 bytes.
    QByteArray content(3 * InstallerDigest::kReadSize + 7, '\0');
    // Byte i is (i*131) xor (i>>11) cut to a char; for example i=2 gives 262 xor 0 = 262, stored
    // as 6, and the shift varies the pattern between distant blocks.
    for (qsizetype i = 0; i < content.size(); ++i)
        content[i] = char((i * 131) ^ (i >> 11));
    const auto path = writeFile(QStringLiteral("large"), content);
    QProcess openssl;
    // With -r openssl prints the digest, a space and the file name, so section keeps only the text
    // before the first space.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-r"), path});
    QVERIFY(openssl.waitForFinished());
    const auto expected = QString::fromLatin1(openssl.readAllStandardOutput()).section(u' ', 0, 0);
    // Guards the reference itself: if openssl failed or is absent the output is empty and this
    // check fails first.
    QCOMPARE(expected.size(), 64);
    // ofFile is called directly, with no probe and no token, and must give the same lowercase hex
    // text as openssl.
    QCOMPARE(InstallerDigest::ofFile(path), expected);
}

void InstallerVerificationTest::digestOfMissingFileFails() {
    TaskProbe<QString> probe(
        [&] { return InstallerDigest::compute(m_home.filePath(QStringLiteral("gone")), {}); });
    QTRY_VERIFY(probe.finished());
    // A missing file ends as an ordinary failure, not as a cancellation, and its message has to
    // name the file.
    QVERIFY(probe.failed() && !probe.cancelled());
    QVERIFY(probe.errorText().contains(u"gone"));
}

// The file is a pipe, so the hash cannot end before the test has cancelled it: its worker waits
// for a writer to open the pipe, which happens only after the cancel.
void InstallerVerificationTest::cancelledDigestThrowsCancellation() {
    const auto path = m_home.filePath(QStringLiteral("cancel"));
    // Mode 0600 FIFO; mkfifo returns 0 on success.
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    CancelSource source;
    TaskProbe<QString> probe([&] { return InstallerDigest::compute(path, source.token()); });
    // Checked before the cancel: opening a FIFO for reading blocks until a writer appears, so the
    // worker cannot have returned yet.
    QVERIFY(!probe.finished());
    source.cancel();
    QFile writer(path);
    // Opening for writing releases the worker's blocked open, and closing at once gives it end of
    // file with no data, so the result it reports follows the cancel that came first.
    QVERIFY(writer.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    writer.close();
    QTRY_VERIFY_WITH_TIMEOUT(probe.finished(), 60'000);
    QVERIFY(probe.cancelled());
}

void InstallerVerificationTest::installersFolderIsUserOnlyUnderDataHome() {
    const auto folder = InstallersFolder::ensure();
    // The expected path is XDG_DATA_HOME from initTestCase followed by two fixed name segments and
    // Installers.
    QCOMPARE(folder, m_home.path() + QStringLiteral("/data/Quandrel/Corvexa/Installers"));
    const auto userOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // Checks Installers, its parent and the parent's parent (via /..), so each level created under
    // the data home must have owner-only bits; data itself is not checked.
    for (const auto& path : {folder, QFileInfo(folder).path(), QFileInfo(folder).path() + "/.."}) {
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        // No group or other bit may be set, and the next check requires all three owner bits,
        // which together mean 0700.
        QVERIFY2((QFileInfo(path).permissions() & others) == 0, qPrintable(path));
        QVERIFY((QFileInfo(path).permissions() & userOnly) == userOnly);
    }
    QCOMPARE(InstallersFolder::ensure(), folder); // an existing folder is fine
}

void InstallerVerificationTest::newFilesGetFreshUuidNames() {
    static const QRegularExpression name(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.pkg")));
    // PKG and pkg must both yield a name matching the lowercase .pkg pattern, and the two calls
    // must differ because each gets its own UUID.
    const auto first = InstallersFolder::newFilePath(QStringLiteral("/f"), QStringLiteral("PKG"));
    const auto second = InstallersFolder::newFilePath(QStringLiteral("/f"), QStringLiteral("pkg"));
    QVERIFY(first != second);
    QVERIFY2(name.match(QFileInfo(first).fileName()).hasMatch(), qPrintable(first));
    QCOMPARE(QFileInfo(first).path(), QStringLiteral("/f"));
}

void InstallerVerificationTest::assessmentPassesTheToolsArguments_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("package") << "a.pkg" << QStringList{"--assess", "--type", "install", "<file>"};
    QTest::newRow("disk image") << "a.dmg" << QStringList{"--assess",
                                                          "--type",
                                                          "open",
                                                          "--context",
                                                          "context:primary-signature",
                                                          "<file>"};
    // Only an exact lowercase .pkg gets the install type; a.PKG falls to the open form with the
    // primary-signature context.
    QTest::newRow("upper-case extension is not a package")
        << "a.PKG"
        << QStringList{"--assess", "--type", "open", "--context", "context:primary-signature",
                       "<file>"};
}

void InstallerVerificationTest::assessmentPassesTheToolsArguments() {
    QFETCH(QString, file);
    QFETCH(QStringList, arguments);
    const auto tool = fakeTool(QStringLiteral("exit 0"));
    const auto path = writeFile(file, "x");
    arguments.last() = path;
    TaskProbe<void> probe([&] { return InstallerAssessment(tool).check(path, {}); });
    QTRY_VERIFY(probe.finished());
    QVERIFY2(!probe.failed(), qPrintable(probe.errorText()));
    QFile log(tool + QStringLiteral(".log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The log has one argument per line, so splitting on newlines rebuilds the list; this holds
    // only because no argument contains a newline.
    QCOMPARE(QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts), arguments);
    // argumentsFor runs nothing, so the computed list and the list the tool really received are
    // both held to the same expectation.
    QCOMPARE(InstallerAssessment::argumentsFor(path), arguments);
}

void InstallerVerificationTest::assessmentReadsOnlyTheExitStatus_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("trusted");
    // The tool writes rejected to both streams yet exits 0, so trust has to come from the exit
    // status alone.
    QTest::newRow("exit 0 with noise") << "echo rejected; echo rejected >&2; exit 0" << true;
    // accepted on standard output with exit 3 is still untrusted.
    QTest::newRow("exit 3") << "echo accepted; exit 3" << false;
    QTest::newRow("exit 1") << "exit 1" << false;
    // kill -9 $$ kills the shell itself, a crash rather than a normal exit, which also must not
    // count as trusted.
    QTest::newRow("killed by a signal") << "kill -9 $$" << false;
}

void InstallerVerificationTest::assessmentReadsOnlyTheExitStatus() {
    QFETCH(QString, body);
    QFETCH(bool, trusted);
    const auto tool = fakeTool(body);
    const auto path = writeFile(QStringLiteral("b.pkg"), "x");
    TaskProbe<void> probe([&] { return InstallerAssessment(tool).check(path, {}); });
    QTRY_VERIFY(probe.finished());
    // Every untrusted outcome, whether a nonzero status or a signal, maps to the same
    // untrustedInstaller description.
    QCOMPARE(probe.failed(), !trusted);
    if (!trusted)
        QCOMPARE(probe.errorText(),
                 XeloWebsiteError(XeloWebsiteError::Case::untrustedInstaller).description());
}

void InstallerVerificationTest::assessmentToolThatCannotStartIsAProcessError() {
    const auto path = writeFile(QStringLiteral("c.dmg"), "x");
    TaskProbe<void> probe([&] {
        // No file of this name is ever written into m_home, so the process cannot start at all.
        return InstallerAssessment(m_home.filePath(QStringLiteral("no-such-tool"))).check(path, {});
    });
    QTRY_VERIFY(probe.finished());
    bool processError = false;
    try {
        // Rethrowing the stored exception_ptr lets the catch clauses test its dynamic type: a
        // ProcessError is required, not the untrustedInstaller error used when a tool runs and
        // rejects.
        std::rethrow_exception(probe.error());
    } catch (const ProcessError&) {
        processError = true;
    } catch (...) {
    }
    QVERIFY(processError);
}

void InstallerVerificationTest::assessmentPassesTheTrustAnchors_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QByteArray>("programEnvironment"); // empty: unset
    QTest::addColumn<QString>("toolSees");
    // The setting, the constructor's second argument, wins over a value the program inherited.
    QTest::newRow("setting") << "/opt/maker/anchors.pem" << QByteArray()
                             << "/opt/maker/anchors.pem";
    QTest::newRow("setting over the program's environment")
        << "/opt/maker/anchors.pem" << QByteArray("/home/a.pem") << "/opt/maker/anchors.pem";
    // An empty setting leaves the tool with the program's own value.
    QTest::newRow("program's environment") << "" << QByteArray("/home/a.pem") << "/home/a.pem";
    // With neither, the variable must be absent for the tool; ${VAR-unset} prints unset only when
    // it is unset, and an empty but set variable would print nothing.
    QTest::newRow("neither") << "" << QByteArray() << "unset";
}

void InstallerVerificationTest::assessmentPassesTheTrustAnchors() {
    QFETCH(QString, setting);
    QFETCH(QByteArray, programEnvironment);
    QFETCH(QString, toolSees);
    const auto variable = InstallerAssessment::kAnchorsVariable;
    // The child inherits the program's environment, so it is set or cleared before the tool runs.
    if (programEnvironment.isEmpty())
        qunsetenv(variable);
    else
        qputenv(variable, programEnvironment);
    // %1 becomes the variable's name, so the script writes its value, or unset, into its own path
    // plus .anchors with no trailing newline.
    const auto tool = fakeTool(QStringLiteral("printf '%s' \"${%1-unset}\" > \"$0.anchors\"")
                                   .arg(QLatin1StringView(variable)));
    const auto path = writeFile(QStringLiteral("d.pkg"), "x");
    TaskProbe<void> probe([&] { return InstallerAssessment(tool, setting).check(path, {}); });
    QTRY_VERIFY(probe.finished());
    // Cleared before any check that could return early, so later rows and tests start without the
    // variable.
    qunsetenv(variable);
    QVERIFY2(!probe.failed(), qPrintable(probe.errorText()));
    QFile seen(tool + QStringLiteral(".anchors"));
    QVERIFY(seen.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(seen.readAll()), toolSees);
}

// The wait for the tool had no bound: a hung tool held the installation forever.
void InstallerVerificationTest::hungAssessmentToolIsKilledAndUntrusted() {
    // exec replaces the shell with sleep, so the process the assessment waits on and kills is the
    // sleeper itself.
    const auto tool = fakeTool(QStringLiteral("exec sleep 60"));
    const auto path = writeFile(QStringLiteral("e.dmg"), "x");
    using namespace std::chrono_literals;
    TaskProbe<void> probe(
        [&] { return InstallerAssessment(tool, QString(), 200ms).check(path, {}); });
    QTRY_VERIFY(probe.finished());
    // A tool that runs out of time is reported as untrusted, the same error as a rejection, and
    // not as a process error.
    QCOMPARE(probe.errorText(),
             XeloWebsiteError(XeloWebsiteError::Case::untrustedInstaller).description());
}

QTEST_GUILESS_MAIN(InstallerVerificationTest)
#include "tst_installer_verification.moc"
