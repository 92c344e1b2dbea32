#include "website/SignInCallbackChannel.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString kCallback = QStringLiteral("com.quandrel.corvexa://auth/complete?state=s&code=c");
} // namespace

// The program as the browser starts it, with a sign-in callback for its argument.
class CallbackLaunchTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void runningInstanceTakesTheCallback();
    void staleCallbackStartsTheProgram();

private:
    void start(QProcess& program);

    std::unique_ptr<QTemporaryDir> m_home;
};

void CallbackLaunchTest::init() {
    m_home = std::make_unique<QTemporaryDir>();
    const auto runtime = m_home->filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // This process and the program find the same private callback socket.
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
}

void CallbackLaunchTest::start(QProcess& program) {
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_home->path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->filePath(QStringLiteral("c")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home->filePath(QStringLiteral("d")));
    environment.insert(QStringLiteral("CORVEXA_DEMO"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(CORVEXA_DESKTOP), {kCallback});
    QVERIFY(program.waitForStarted());
}

void CallbackLaunchTest::runningInstanceTakesTheCallback() {
    SignInCallbackChannel channel;
    QVERIFY(channel.listen());
    QSignalSpy received(&channel, &SignInCallbackChannel::callbackReceived);
    QProcess program;
    start(program);
    // The program blocks on the socket while this process answers from its event loop.
    QDeadlineTimer deadline(10000);
    while (program.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(10);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).toString(), kCallback);
}

// With no instance to take the callback the program used to end at once, showing nothing.
void CallbackLaunchTest::staleCallbackStartsTheProgram() {
    QProcess program;
    start(program);
    QVERIFY2(!program.waitForFinished(3000), program.readAllStandardError().constData());
    program.terminate();
    QVERIFY(program.waitForFinished(5000));
}

QTEST_GUILESS_MAIN(CallbackLaunchTest)
#include "tst_callback_launch.moc"
