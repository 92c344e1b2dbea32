/*
 * Tests for the coroutine runtime pieces. They cover cancellation of Sleeper waits, both on the
 * system sleeper and on VirtualClock, and VirtualClock's manual time advance. They also cover
 * CancelToken registrations, SharedTask sharing one run among concurrent awaiters, and
 * startLater's deferred launch. TaskProbe wraps a lambda that produces a task and reports
 * finished, cancelled, failed, value and errorText. The tests query it right after the triggering
 * call, so they rely on a probe's task starting when the probe is built and resuming at once when
 * a cancel or clock advance fires.
 */
#include "TaskProbe.h"
#include "core/Cancellation.h"
#include "core/DescribedError.h"
#include "core/SharedTask.h"
#include "core/Sleeper.h"
#include "core/TaskLauncher.h"
#include "core/VirtualClock.h"

#include <QElapsedTimer>
#include <QTest>

using namespace std::chrono_literals;

class RuntimeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sleepCancelledBeforeWaitThrows_data();
    void sleepCancelledBeforeWaitThrows();
    void systemSleepCancelledDuringWaitThrows();
    void virtualSleepCancelledDuringWaitThrows();
    void virtualClockFinishesLongSleepAtOnceInDueOrder();
    void cancelRegistrationEndsWithItsScope();
    void sharedTaskRunsOnceForEveryAwaiter();
    void sharedTaskHandsEveryAwaiterTheSameError();
    void sharedTaskStartsAnewAfterEnding();
    void sharedTaskCancelAndWaitEndsTheRun();
    void startLaterRunsOnANextTurnAndSwallowsErrors();
};

void RuntimeTest::sleepCancelledBeforeWaitThrows_data() {
    QTest::addColumn<bool>("virtualClock");
    QTest::newRow("system") << false;
    QTest::newRow("virtual") << true;
}

// Both kinds of sleeper must notice a token that is already cancelled and end without waiting. The
// probe is finished straight after construction, with no event loop turn.
void RuntimeTest::sleepCancelledBeforeWaitThrows() {
    QFETCH(bool, virtualClock);
    std::shared_ptr<Sleeper> sleeper =
        virtualClock ? std::shared_ptr<Sleeper>(std::make_shared<VirtualClock>())
                     : Sleeper::system();
    CancelSource source;
    source.cancel();
    TaskProbe<void> probe([&] { return sleeper->sleep(10s, source.token()); });
    QVERIFY(probe.finished());
    QVERIFY(probe.cancelled());
}

void RuntimeTest::systemSleepCancelledDuringWaitThrows() {
    CancelSource source;
    TaskProbe<void> probe([&] { return Sleeper::system()->sleep(10s, source.token()); });
    // The short real wait lets the system timer begin, so the cancel hits a wait already in
    // progress.
    QTest::qWait(20);
    QVERIFY(!probe.finished());
    QElapsedTimer elapsed;
    elapsed.start();
    source.cancel();
    QVERIFY(probe.finished());
    QVERIFY(probe.cancelled());
    // Finishing well under a second shows that the cancel ended the 10 s wait, not the timer.
    QVERIFY(elapsed.elapsed() < 1000);
}

void RuntimeTest::virtualSleepCancelledDuringWaitThrows() {
    VirtualClock clock;
    CancelSource source;
    TaskProbe<void> probe([&] { return clock.sleep(300s, source.token()); });
    // At 299 s of 300 s the sleep is still due. Cancelling removes it from pendingSleeps, and a
    // later advance past its due time leaves the outcome unchanged.
    clock.advance(299s);
    QVERIFY(!probe.finished());
    source.cancel();
    QVERIFY(probe.cancelled());
    QCOMPARE(clock.pendingSleeps(), 0);
    clock.advance(10s);
    QVERIFY(probe.cancelled());
}

// The late 300 s sleep is registered before the early 65 ms one. Advancing 64 ms leaves early 1 ms
// short. The 300 s advance then overshoots both due times in one step, yet they finish early
// first. The clock ends at 300 s + 64 ms, so advance moves by the given amount, not to the last
// due time. Under a second of real time proves nothing really waited.
void RuntimeTest::virtualClockFinishesLongSleepAtOnceInDueOrder() {
    VirtualClock clock;
    QStringList order;
    auto sleepThenNote = [&](std::chrono::milliseconds duration, QString name) {
        // duration and name are copied into the coroutine's captures, while clock and order are
        // shared by reference.
        return TaskProbe<void>([&clock, &order, duration, name]() -> QCoro::Task<void> {
            co_await clock.sleep(duration, {});
            order << name;
        });
    };
    QElapsedTimer elapsed;
    elapsed.start();
    auto late = sleepThenNote(300s, QStringLiteral("late"));
    auto early = sleepThenNote(65ms, QStringLiteral("early"));
    clock.advance(64ms);
    QVERIFY(!early.finished());
    clock.advance(300s);
    QVERIFY(late.finished() && early.finished());
    QVERIFY(!late.failed());
    QCOMPARE(order, QStringList({QStringLiteral("early"), QStringLiteral("late")}));
    QCOMPARE(clock.now(), 300s + 64ms);
    QVERIFY(elapsed.elapsed() < 1000);
}

// The first registration is destroyed with its scope, so its callback never runs. The second
// cancel does not fire kept again, which leaves calls at 10. A registration made after
// cancellation fires immediately, giving 10 + 100 = 110.
void RuntimeTest::cancelRegistrationEndsWithItsScope() {
    CancelSource source;
    int calls = 0;
    {
        auto registration = source.token().onCancel([&] { ++calls; });
    }
    auto kept = source.token().onCancel([&] { calls += 10; });
    source.cancel();
    source.cancel();
    QCOMPARE(calls, 10);
    auto late = source.token().onCancel([&] { calls += 100; });
    QCOMPARE(calls, 110);
}

// Three callers join the same run while it sleeps. start runs once, every caller gets 42, and the
// task reports not running once the run ends.
void RuntimeTest::sharedTaskRunsOnceForEveryAwaiter() {
    VirtualClock clock;
    SharedTask<int> shared;
    int starts = 0;
    auto start = [&](CancelToken token) -> QCoro::Task<int> {
        ++starts;
        co_await clock.sleep(1s, token);
        co_return 42;
    };
    std::vector<TaskProbe<int>> callers;
    for (int i = 0; i < 3; ++i)
        callers.emplace_back([&] { return shared.run(start); });
    QVERIFY(shared.isRunning());
    clock.advance(1s);
    QCOMPARE(starts, 1);
    for (const auto& caller : callers) {
        QVERIFY(caller.finished());
        QCOMPARE(caller.value(), 42);
    }
    QVERIFY(!shared.isRunning());
}

// One failing run hands the same error text to both awaiters.
void RuntimeTest::sharedTaskHandsEveryAwaiterTheSameError() {
    VirtualClock clock;
    SharedTask<QString> shared;
    auto start = [&](CancelToken token) -> QCoro::Task<QString> {
        co_await clock.sleep(1s, token);
        throw TransportError(QStringLiteral("The network connection was lost."));
    };
    TaskProbe<QString> first([&] { return shared.run(start); });
    TaskProbe<QString> second([&] { return shared.run(start); });
    clock.advance(1s);
    QCOMPARE(first.errorText(), QStringLiteral("The network connection was lost."));
    QCOMPARE(second.errorText(), QStringLiteral("The network connection was lost."));
}

// start completes without suspending, so the first run has ended before the second call. The
// second call therefore starts a new run, and the callers see 1 and then 2.
void RuntimeTest::sharedTaskStartsAnewAfterEnding() {
    SharedTask<int> shared;
    int starts = 0;
    auto start = [&](CancelToken) -> QCoro::Task<int> { co_return ++starts; };
    TaskProbe<int> first([&] { return shared.run(start); });
    TaskProbe<int> second([&] { return shared.run(start); });
    QCOMPARE(first.value(), 1);
    QCOMPARE(second.value(), 2);
}

// The clock never advances, so the sleep can only end through the token SharedTask passed to
// start. cancelAndWait finishes cleanly while the caller sees cancellation.
void RuntimeTest::sharedTaskCancelAndWaitEndsTheRun() {
    VirtualClock clock;
    SharedTask<int> shared;
    auto start = [&](CancelToken token) -> QCoro::Task<int> {
        co_await clock.sleep(10s, token);
        co_return 1;
    };
    TaskProbe<int> caller([&] { return shared.run(start); });
    TaskProbe<void> canceller([&] { return shared.cancelAndWait(); });
    QVERIFY(canceller.finished());
    QVERIFY(!canceller.failed());
    QVERIFY(caller.cancelled());
    QVERIFY(!shared.isRunning());
}

// Tasks handed to startLater run on a later event-loop turn, not during the call. A task that
// throws does not stop the next one. A task whose context object is destroyed before that turn
// never runs.
void RuntimeTest::startLaterRunsOnANextTurnAndSwallowsErrors() {
    QObject context;
    bool ran = false;
    bool afterThrow = false;
    startLater(&context, [&]() -> QCoro::Task<void> {
        ran = true;
        throw TransportError(QStringLiteral("boom"));
        // This co_return makes the lambda a coroutine. The throw is therefore stored in the task
        // instead of escaping from the startLater call.
        co_return;
    });
    startLater(&context, [&]() -> QCoro::Task<void> {
        afterThrow = true;
        co_return;
    });
    QVERIFY(!ran);
    QTRY_VERIFY(ran && afterThrow);

    bool ranWithoutContext = false;
    {
        QObject shortLived;
        startLater(&shortLived, [&]() -> QCoro::Task<void> {
            ranWithoutContext = true;
            co_return;
        });
    }
    QTest::qWait(10);
    QVERIFY(!ranWithoutContext);
}

QTEST_GUILESS_MAIN(RuntimeTest)
#include "tst_runtime.moc"
