/*
 * Implements the fake backend. Each service method records its call, with its arguments and the
 * caller's token, in the matching public list, then awaits that call's completion. The call
 * therefore stays pending until the test resolves or fails it through the list, or the caller
 * cancels its token. Two switches answer before the await: immediateSnapshot and pausesEndAtOnce.
 * Free helpers build products and snapshots with plain values.
 */
#include "FakeCorvexaService.h"

namespace {
// Builds the call from the arguments and appends it before returning, so the test sees it even if
// the awaiting coroutine is destroyed early.
template <typename Call, typename... Args>
std::shared_ptr<Call> record(QList<std::shared_ptr<Call>>& calls, Args&&... args) {
    auto call = std::make_shared<Call>(std::forward<Args>(args)...);
    calls.append(call);
    return call;
}
} // namespace

QCoro::Task<bool> FakeCorvexaService::restoreSession(CancelToken token) {
    co_return co_await FakeCall<bool>::answer(record(restoreCalls, token));
}

QCoro::Task<CorvexaAccount> FakeCorvexaService::signIn(CancelToken token) {
    co_return co_await FakeCall<CorvexaAccount>::answer(record(signInCalls, token));
}

QCoro::Task<CorvexaSnapshot> FakeCorvexaService::fetchSnapshot(CancelToken token) {
    auto call = record(snapshotCalls, token);
    // The call is resolved before it is awaited, so fetching the snapshot needs no step from the
    // test.
    if (immediateSnapshot)
        call->succeed(*immediateSnapshot);
    co_return co_await FakeCall<CorvexaSnapshot>::answer(call);
}

QCoro::Task<XeloInstallerDestination>
FakeCorvexaService::prepareInstaller(CorvexaProduct product, XeloPluginFormats formats,
                                     CancelToken token) {
    // Preparing reports no progress, so an empty ProgressCallback fills that slot of the
    // InstallerCall that downloads also use.
    auto call =
        record(prepareCalls, std::move(product), std::move(formats), ProgressCallback(), token);
    co_return co_await FakeCall<XeloInstallerDestination>::answer(call);
}

QCoro::Task<void> FakeCorvexaService::signOut() {
    // Sign-out takes no caller token, so its call is recorded with a default-constructed one and
    // ends when the test answers it.
    co_await FakeCall<void>::answer(record(signOutCalls, CancelToken()));
}

QCoro::Task<XeloInstallerDestination>
FakeCorvexaService::downloadInstaller(CorvexaProduct product, XeloPluginFormats formats,
                                      ProgressCallback progress, CancelToken token) {
    auto call =
        record(downloadCalls, std::move(product), std::move(formats), std::move(progress), token);
    co_return co_await FakeCall<XeloInstallerDestination>::answer(call);
}

QCoro::Task<void> FakeCorvexaService::pauseDownload(bool paused) {
    auto call = record(pauseCalls, paused);
    if (pausesEndAtOnce)
        call->succeed();
    co_await FakeCall<void>::answer(call);
}

// The name is the id upper-cased, so "abc" becomes "ABC". The size is 100 and the artwork is
// generic.
CorvexaProduct fakeProduct(const QString& id, std::optional<QString> installed,
                           const QString& latest) {
    return CorvexaProduct(id, id.toUpper(), QStringLiteral("Tagline of ") + id,
                          QStringLiteral("Description of ") + id, std::move(installed), latest, 100,
                          XeloPluginArtwork::generic, {});
}

// Every snapshot carries the same fixed account; only the products and news differ.
CorvexaSnapshot fakeSnapshot(QList<CorvexaProduct> products,
                             std::optional<QList<XeloNewsArticle>> news) {
    return CorvexaSnapshot{
        CorvexaAccount{QStringLiteral("Mira Holt"), QStringLiteral("mira@example.com")},
        std::move(products), std::move(news)};
}
