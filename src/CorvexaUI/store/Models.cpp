/*
 * Implements the model helpers: page titles, account name parts, the product update test, JSON
 * storage of preferences, the busy test of install phases and sheet identifiers. Preferences are
 * stored as one compact JSON object whose formats are written as their raw EnumText texts.
 * Decoding rejects the whole object on any missing, mistyped or unknown value.
 */
#include "store/Models.h"

#include "store/VersionOrder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextBoundaryFinder>

namespace {
// Cuts at the first grapheme boundary, so a letter with combining marks or a multi-unit character
// stays whole. If no boundary is found, the whole word is returned.
QString firstCharacter(const QString& word) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    const auto end = finder.toNextBoundary();
    return word.left(end > 0 ? end : word.size());
}
} // namespace

QString title(CorvexaPage page) {
    switch (page) {
    case CorvexaPage::overview:
        return QStringLiteral("Overview");
    case CorvexaPage::products:
        return QStringLiteral("My products");
    case CorvexaPage::updates:
        return QStringLiteral("Updates");
    case CorvexaPage::news:
        return QStringLiteral("News");
    case CorvexaPage::settings:
        return QStringLiteral("Settings");
    }
    return {};
}

QString CorvexaAccount::initials() const {
    // Example: "Ana Maria Lopez" gives "AM"; a single word gives one letter, and an empty name
    // gives an empty string.
    const auto words = name.split(u' ', Qt::SkipEmptyParts);
    QString result;
    for (const auto& word : words.mid(0, 2))
        result += firstCharacter(word);
    return result;
}

QString CorvexaAccount::firstName() const {
    return name.section(u' ', 0, 0);
}

// Built from EnumText, so adding a format there adds it to every default set.
XeloPluginFormats allPluginFormats() {
    const auto cases = allCases<XeloPluginFormat>();
    return {cases.begin(), cases.end()};
}

CorvexaProduct::CorvexaProduct(QString id, QString name, QString tagline, QString description,
                               std::optional<QString> installedVersion, QString latestVersion,
                               qint64 downloadMegabytes, XeloPluginArtwork artwork,
                               QList<XeloReleaseNote> releaseNotes)
    : id(std::move(id))
    , name(std::move(name))
    , tagline(std::move(tagline))
    , description(std::move(description))
    , installedVersion(std::move(installedVersion))
    , latestVersion(std::move(latestVersion))
    , downloadMegabytes(downloadMegabytes)
    , artwork(artwork)
    , releaseNotes(std::move(releaseNotes)) {}

bool CorvexaProduct::hasUpdate() const {
    // A product that is not installed never has an update.
    return installedVersion && compareVersionsNumerically(latestVersion, *installedVersion) ==
                                   std::strong_ordering::greater;
}

QByteArray CorvexaPreferences::encoded() const {
    QJsonArray formatTexts;
    // The set iterates in enum order, so the array comes out as, for example, ["Audio
    // Units","VST3"].
    for (const auto format : formats)
        formatTexts.append(rawValue(format));
    const QJsonObject object{
        {QStringLiteral("updateNotifications"), updateNotifications},
        {QStringLiteral("backgroundDownloads"), backgroundDownloads},
        {QStringLiteral("productNews"), productNews},
        {QStringLiteral("launchAtLogin"), launchAtLogin},
        {QStringLiteral("formats"), formatTexts},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<CorvexaPreferences> CorvexaPreferences::decoded(const QByteArray& json) {
    QJsonParseError parseError;
    const auto document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const auto object = document.object();

    CorvexaPreferences preferences;
    // Each flag must be a JSON bool, and a missing key reads as undefined and fails too.
    const std::pair<const char*, bool*> flags[] = {
        {"updateNotifications", &preferences.updateNotifications},
        {"backgroundDownloads", &preferences.backgroundDownloads},
        {"productNews", &preferences.productNews},
        {"launchAtLogin", &preferences.launchAtLogin},
    };
    for (const auto& [key, field] : flags) {
        const auto value = object.value(QLatin1String(key));
        if (!value.isBool())
            return std::nullopt;
        *field = value.toBool();
    }

    const auto formats = object.value(QLatin1String("formats"));
    if (!formats.isArray())
        return std::nullopt;
    // Clears the default all-formats set so the stored list replaces it. An empty array yields no
    // formats, and repeated entries collapse.
    preferences.formats.clear();
    for (const auto& element : formats.toArray()) {
        // A non-string or an unknown text, such as "vst3" in lower case, rejects the whole
        // preferences object.
        const auto format =
            element.isString() ? fromRawValue<XeloPluginFormat>(element.toString()) : std::nullopt;
        if (!format)
            return std::nullopt;
        preferences.formats.insert(*format);
    }
    return preferences;
}

bool XeloInstallPhase::isBusy() const {
    // Ready, failed, idle, complete and handed-off all count as not busy.
    return m_kind == Case::downloading || m_kind == Case::verifying || m_kind == Case::installing;
}

QString CorvexaSheet::id() const {
    switch (m_kind) {
    case Case::product:
        // Example: product("p1") gives product-p1, and the prefix keeps ids of different sheet
        // kinds apart.
        return QStringLiteral("product-") + m_payload;
    case Case::releaseNotes:
        return QStringLiteral("release-") + m_payload;
    case Case::article:
        return QStringLiteral("article-") + m_payload;
    case Case::account:
        return QStringLiteral("account");
    }
    return {};
}
