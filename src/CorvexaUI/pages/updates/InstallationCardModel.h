#pragma once

#include "design/VeskButton.h"
#include "store/Models.h"
#include "store/Services.h"

#include <QList>
#include <QString>
#include <optional>

// What a button of the installation card's action row does when clicked.
enum class InstallAction {
    startDownload,
    cancelDownload,
    launchInstaller,
    checkInstallation,
    // Sets the page to the product library and nothing else.
    showProducts,
    // Puts the first queued product on the card.
    prepareUpdate,
};

struct InstallActionModel {
    QString label;
    VeskButtonKind kind = VeskButtonKind::primary;
    bool enabled = true;
    InstallAction action = InstallAction::startDownload;
    // The product `prepareUpdate` is given; empty for every other action.
    QString productID;

    bool operator==(const InstallActionModel&) const = default;
};

// The bar and the line under it while a download runs or is checked.
struct ProgressBlockModel {
    double fraction = 0;
    QString status;
    // "Pause" or "Resume"; none while verifying.
    std::optional<QString> link;

    bool operator==(const ProgressBlockModel&) const = default;
};

// The block between the description and the action row.
enum class PhaseBlock { progress, complete, notice };

struct InstallationCardModel {
    QString name;
    QString versionBadge;
    // The stepper's active step: 0 to 2, or 4 when every step is done.
    int activeStep = 0;
    QString title;
    QString description;

    PhaseBlock block = PhaseBlock::notice;
    // Set with the progress block.
    std::optional<ProgressBlockModel> progress;
    // The green line of the complete block, and its end that stays whole when a long name is
    // cut (" · v1.1").
    QString completeText;
    QString completeKeptEnd;
    // The notice block: the format chips take taps, and the line under them.
    bool formatsEnabled = true;
    QString footnote;

    QList<InstallActionModel> actions;
    // The installing phase shows a spinner and this text in place of buttons.
    QString activityText;

    bool operator==(const InstallationCardModel&) const = default;
};

// Everything the card shows for one product on the road of an update.
[[nodiscard]] InstallationCardModel
installationCardModel(const XeloInstallPhase& phase, double progress, bool paused,
                      CorvexaIntegrationMode mode, const XeloPluginFormats& preferredFormats,
                      const QList<CorvexaProduct>& queuedProducts, const CorvexaProduct& product);

// The progress block alone, which is all that a progress report changes; none outside
// downloading and verifying.
[[nodiscard]] std::optional<ProgressBlockModel> progressBlockModel(const XeloInstallPhase& phase,
                                                                   double progress, bool paused);

// The whole percent of `progress` (a fraction), rounded down: 0.999 is 99.
[[nodiscard]] int wholePercent(double progress);
// The whole megabytes of `megabytes` × `progress` that have arrived, rounded down.
[[nodiscard]] qint64 megabytesArrived(qint64 megabytes, double progress);
// The filled width of a progress bar `width` wide: at least a 4-point sliver, at most the bar.
[[nodiscard]] double progressFillWidth(double width, double progress);
