/*
 * Keeps secrets in QtKeychain under a service name made from the website's URL. read and write
 * each build one job with makeJob, run it through run, which waits for the job's finished signal,
 * and then check the job's error. EntryNotFound means nothing stored on read and success on
 * delete. Any other error throws XeloWebsiteError::keychain.
 */
#include "website/XeloKeychainCredentialStore.h"

#include "core/Completion.h"
#include "website/XeloWebsiteConfiguration.h"
#include "website/XeloWebsiteError.h"

#include <memory>
#include <qt6keychain/keychain.h>

namespace {
QString serviceName(const QUrl& site) {
    auto name = QString::fromLatin1(kApplicationIdentifier) + u'.';
    name += site.host().isEmpty() ? QStringLiteral("website") : site.host();
    if (site.port() != -1)
        name += u':' + QString::number(site.port());
    return name + site.path();
}

struct JobDeleter {
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};

template <typename Job>
std::unique_ptr<Job, JobDeleter> makeJob(const QString& service, const QString& key) {
    std::unique_ptr<Job, JobDeleter> job(new Job(service));
    // Auto-deletion is off so the job outlives its finished signal and its error and data can
    // still be read. JobDeleter releases it later.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// QtKeychain runs its jobs one after the other, so operations of one store never interleave.
QCoro::Task<QKeychain::Error> run(QKeychain::Job& job) {
    // The slot is connected before start so that a job finishing at once is not missed.
    Completion<void> finished;
    QObject::connect(&job, &QKeychain::Job::finished, [finished]() mutable { finished.resolve(); });
    job.start();
    co_await finished;
    co_return job.error();
}
} // namespace

XeloKeychainCredentialStore::XeloKeychainCredentialStore(const QUrl& site)
    : m_service(serviceName(site)) {}

QCoro::Task<std::optional<QByteArray>> XeloKeychainCredentialStore::read(QString key) {
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    const auto error = co_await run(*job);
    if (error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (error != QKeychain::NoError)
        throw XeloWebsiteError::keychain(error);
    co_return job->binaryData();
}

QCoro::Task<void> XeloKeychainCredentialStore::write(std::optional<QByteArray> data, QString key) {
    // Empty data deletes the item instead of storing empty bytes.
    if (!data) {
        auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
        const auto error = co_await run(*job);
        if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
            throw XeloWebsiteError::keychain(error);
        co_return;
    }
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setBinaryData(*data);
    const auto error = co_await run(*job);
    if (error != QKeychain::NoError)
        throw XeloWebsiteError::keychain(error);
}
