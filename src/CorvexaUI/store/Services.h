#pragma once

#include "core/Cancellation.h"
#include "core/DescribedError.h"
#include "store/Models.h"

#include <QCoro/QCoroTask>
#include <QUrl>
#include <functional>
#include <optional>

enum class CorvexaIntegrationMode { demo, website };

// What installer preparation hands back: a verified file to open, or a finished demo install.
class XeloInstallerDestination {
public:
    enum class Case { localFile, demo };

    static XeloInstallerDestination localFile(QUrl fileURL) { return {Case::localFile, fileURL}; }
    static XeloInstallerDestination demo() { return {Case::demo, {}}; }

    [[nodiscard]] Case kind() const { return m_kind; }
    [[nodiscard]] const QUrl& fileURL() const { return m_fileURL; }

    bool operator==(const XeloInstallerDestination&) const = default;

private:
    XeloInstallerDestination(Case kind, QUrl fileURL)
        : m_kind(kind)
        , m_fileURL(std::move(fileURL)) {}

    Case m_kind;
    QUrl m_fileURL;
};

class CorvexaServiceError : public DescribedError {
public:
    enum class Case { noFormats };

    explicit CorvexaServiceError(Case kind);

    [[nodiscard]] Case kind() const { return m_kind; }

private:
    Case m_kind;
};

using ProgressCallback = std::function<void(double)>;

// The one seam between the store and whatever holds the account. Every operation but
// `integrationMode` is awaited; the token tells it that its caller gave up.
class CorvexaServicing {
public:
    virtual ~CorvexaServicing() = default;

    [[nodiscard]] virtual CorvexaIntegrationMode integrationMode() const;
    virtual QCoro::Task<bool> restoreSession(CancelToken token);
    virtual QCoro::Task<CorvexaAccount> signIn(CancelToken token) = 0;
    virtual QCoro::Task<CorvexaSnapshot> fetchSnapshot(CancelToken token) = 0;
    virtual QCoro::Task<XeloInstallerDestination>
    prepareInstaller(CorvexaProduct product, XeloPluginFormats formats, CancelToken token) = 0;
    virtual QCoro::Task<void> signOut() = 0;
    // Without an own download, the installer is prepared with no progress reports.
    virtual QCoro::Task<XeloInstallerDestination> downloadInstaller(CorvexaProduct product,
                                                                    XeloPluginFormats formats,
                                                                    ProgressCallback progress,
                                                                    CancelToken token);
    // True pauses, false resumes; never fails.
    virtual QCoro::Task<void> pauseDownload(bool paused);
    // The website this backend is configured for; none for backends without their own website.
    [[nodiscard]] virtual std::optional<QUrl> websiteURL() const;
};
