/*
 * Defines the value types shared by the store, its services and views: pages, the account,
 * products with versions and formats, news, snapshots, preferences, and two tagged types for the
 * install phase and the open sheet. Enumerations that are shown or stored get EnumText entries,
 * whose texts are used by rawValue, fromRawValue and allCases. Install phases and sheets can only
 * be built through their named factories, which keeps each message and payload tied to the right
 * case.
 */
#pragma once

#include "store/EnumText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <set>

enum class CorvexaPage { overview, products, updates, news, settings };

template <>
struct EnumText<CorvexaPage> {
    // Every case in declaration order, the order allCases returns.
    static constexpr std::array<std::pair<CorvexaPage, const char*>, 5> entries{{
        {CorvexaPage::overview, "overview"},
        {CorvexaPage::products, "products"},
        {CorvexaPage::updates, "updates"},
        {CorvexaPage::news, "news"},
        {CorvexaPage::settings, "settings"},
    }};
};

// The page's display text.
[[nodiscard]] QString title(CorvexaPage page);

struct CorvexaAccount {
    QString name;
    QString email;

    // First letters of the first two space-separated words, case kept.
    [[nodiscard]] QString initials() const;
    // The text before the first space, or the whole name.
    [[nodiscard]] QString firstName() const;

    // The demo service returns this account at sign-in and in every snapshot.
    static const CorvexaAccount demo;

    bool operator==(const CorvexaAccount&) const = default;
};

enum class XeloPluginArtwork { magnatrel, qx12, glowmere, bramblekit, generic };

template <>
struct EnumText<XeloPluginArtwork> {
    static constexpr std::array<std::pair<XeloPluginArtwork, const char*>, 5> entries{{
        {XeloPluginArtwork::magnatrel, "magnatrel"},
        {XeloPluginArtwork::qx12, "qx12"},
        {XeloPluginArtwork::glowmere, "glowmere"},
        {XeloPluginArtwork::bramblekit, "bramblekit"},
        {XeloPluginArtwork::generic, "generic"},
    }};
};

enum class XeloPluginFormat { audioUnits, vst3, aax };

template <>
struct EnumText<XeloPluginFormat> {
    // These texts are both the shown names and the values stored in preferences JSON, so changing
    // one makes stored preferences that use it fail to decode.
    static constexpr std::array<std::pair<XeloPluginFormat, const char*>, 3> entries{{
        {XeloPluginFormat::audioUnits, "Audio Units"},
        {XeloPluginFormat::vst3, "VST3"},
        {XeloPluginFormat::aax, "AAX"},
    }};
};

using XeloPluginFormats = std::set<XeloPluginFormat>;

// Every format; the default for products and preferences.
[[nodiscard]] XeloPluginFormats allPluginFormats();

struct XeloReleaseNote {
    XeloReleaseNote(QString title, QString detail)
        : title(std::move(title))
        , detail(std::move(detail)) {}

    QString title;
    QString detail;

    // The title serves as the id, so two notes with the same title share one id.
    [[nodiscard]] const QString& id() const { return title; }
    bool operator==(const XeloReleaseNote&) const = default;
};

struct CorvexaProduct {
    // Sets the catalog fields; artworkURL, receiptID, downloadAvailable and supportedFormats keep
    // their defaults.
    CorvexaProduct(QString id, QString name, QString tagline, QString description,
                   std::optional<QString> installedVersion, QString latestVersion,
                   qint64 downloadMegabytes, XeloPluginArtwork artwork,
                   QList<XeloReleaseNote> releaseNotes);

    QString id;
    QString name;
    QString tagline;
    QString description;
    // Absent means not installed.
    std::optional<QString> installedVersion;
    QString latestVersion;
    qint64 downloadMegabytes = 0;
    XeloPluginArtwork artwork = XeloPluginArtwork::generic;
    QList<XeloReleaseNote> releaseNotes;
    std::optional<QUrl> artworkURL;
    QString receiptID;
    // When false, startDownload refuses with a notice and background downloads skip the product.
    bool downloadAvailable = true;
    // In website mode these are the formats downloaded and installed.
    XeloPluginFormats supportedFormats = allPluginFormats();

    [[nodiscard]] bool isInstalled() const { return installedVersion.has_value(); }
    // The latest version orders numerically after the installed one.
    [[nodiscard]] bool hasUpdate() const;

    [[nodiscard]] static const QList<CorvexaProduct>& demoProducts();

    bool operator==(const CorvexaProduct&) const = default;
};

struct XeloNewsArticle {
    QString id;
    QString category;
    QString title;
    QString subtitle;
    QStringList body;
    XeloPluginArtwork artwork = XeloPluginArtwork::generic;
    std::optional<QUrl> imageURL;
    std::optional<QUrl> url;

    [[nodiscard]] static const QList<XeloNewsArticle>& samples();
};

struct CorvexaSnapshot {
    CorvexaAccount account;
    QList<CorvexaProduct> products;
    // Absent: this answer carries no news and the current stories stay.
    std::optional<QList<XeloNewsArticle>> news;
};

struct CorvexaPreferences {
    // Used when nothing is stored: notifications and background downloads are on, news and launch
    // at login are off, and all formats are chosen.
    bool updateNotifications = true;
    bool backgroundDownloads = true;
    bool productNews = false;
    bool launchAtLogin = false;
    XeloPluginFormats formats = allPluginFormats();

    // The stored JSON object with its five members.
    [[nodiscard]] QByteArray encoded() const;
    // None unless all five members are present and well typed.
    [[nodiscard]] static std::optional<CorvexaPreferences> decoded(const QByteArray& json);

    bool operator==(const CorvexaPreferences&) const = default;
};

enum class XeloProductFilter { all, installed, updates };

template <>
struct EnumText<XeloProductFilter> {
    static constexpr std::array<std::pair<XeloProductFilter, const char*>, 3> entries{{
        {XeloProductFilter::all, "All products"},
        {XeloProductFilter::installed, "Installed"},
        {XeloProductFilter::updates, "Updates"},
    }};
};

class XeloInstallPhase {
public:
    enum class Case {
        failed,
        idle,
        downloading,
        verifying,
        ready,
        installing,
        complete,
        handedOff
    };

    // Defaults to idle with no message.
    XeloInstallPhase() = default;
    static XeloInstallPhase failed(QString message) { return {Case::failed, std::move(message)}; }
    static XeloInstallPhase idle() { return {Case::idle}; }
    static XeloInstallPhase downloading() { return {Case::downloading}; }
    static XeloInstallPhase verifying() { return {Case::verifying}; }
    static XeloInstallPhase ready() { return {Case::ready}; }
    static XeloInstallPhase installing() { return {Case::installing}; }
    static XeloInstallPhase complete() { return {Case::complete}; }
    static XeloInstallPhase handedOff() { return {Case::handedOff}; }

    [[nodiscard]] Case kind() const { return m_kind; }
    // The message of a failed phase; empty for every other case.
    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] bool isBusy() const;

    // Equality includes the message, so failures with different texts differ. Comparisons with
    // factories such as downloading() still match, because those phases have empty messages.
    bool operator==(const XeloInstallPhase&) const = default;

private:
    XeloInstallPhase(Case kind, QString message = {})
        : m_kind(kind)
        , m_message(std::move(message)) {}

    Case m_kind = Case::idle;
    QString m_message;
};

// No public constructor: a sheet is built only through the factories, and having no sheet is a
// std::nullopt.
class CorvexaSheet {
public:
    enum class Case { product, releaseNotes, article, account };

    static CorvexaSheet product(QString id) { return {Case::product, std::move(id)}; }
    static CorvexaSheet releaseNotes(QString id) { return {Case::releaseNotes, std::move(id)}; }
    static CorvexaSheet article(QString id) { return {Case::article, std::move(id)}; }
    // The account sheet carries an empty payload.
    static CorvexaSheet account() { return {Case::account, {}}; }

    [[nodiscard]] Case kind() const { return m_kind; }
    // The product's or story's id; empty for the account sheet.
    [[nodiscard]] const QString& payload() const { return m_payload; }
    [[nodiscard]] QString id() const;

private:
    CorvexaSheet(Case kind, QString payload)
        : m_kind(kind)
        , m_payload(std::move(payload)) {}

    Case m_kind;
    QString m_payload;
};
