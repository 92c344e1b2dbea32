/*
 * Turns an install phase, download progress, pause flag, integration mode, preferred formats,
 * update queue and product into the plain values the installation card shows.
 * installationCardModel takes its title, description, stepper step and action row from private
 * helpers, and picks one of three blocks: progress, complete or notice. progressBlockModel is
 * public too, so a progress report can rebuild only the bar and its status line without the rest.
 * The number helpers round down with a tiny nudge, so floating-point error never costs a whole
 * percent or megabyte.
 */
#include "pages/updates/InstallationCardModel.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

using Phase = XeloInstallPhase::Case;

namespace {

// A product of binary fractions can land a hair under the whole number it stands for (0.29 × 100
// is 28.999…96); this nudge keeps such a value whole without rounding up 0.999.
constexpr double kWholeNumberNudge = 1e-9;
// The smallest fill progressFillWidth draws, so a bar at 0 still shows a sliver; a bar narrower
// than this caps it at its own width.
constexpr double kMinimumFill = 4;

// Looks the source up in the "InstallationCard" translation context; with no translation loaded,
// Qt returns the source text unchanged.
QString text(const char* source) {
    return QCoreApplication::translate("InstallationCard", source);
}

QString phaseTitle(Phase phase) {
    switch (phase) {
    case Phase::idle:
        return text("Ready to download");
    case Phase::downloading:
        return text("Downloading your installer");
    case Phase::verifying:
        return text("Verifying your download");
    case Phase::ready:
        return text("Ready to install");
    case Phase::installing:
        return text("Installing your plugins");
    case Phase::complete:
        return text("Installation complete");
    case Phase::handedOff:
        return text("Installer opened");
    case Phase::failed:
        return text("Something needs attention");
    }
    // Reached only for a value outside the listed cases, which gives an empty title.
    return {};
}

QString phaseDescription(const XeloInstallPhase& phase, bool demo) {
    switch (phase.kind()) {
    case Phase::idle:
        return text("Choose your formats and download the installer.");
    case Phase::downloading:
        return text("Your studio will be ready in a moment.");
    case Phase::verifying:
        return text("Checking the installer before you continue.");
    case Phase::ready:
        return text("Your download is verified. Let\u2019s finish setup.");
    case Phase::installing:
        return demo ? text("Finishing the demo installation on this Mac.")
                    : text("Checking and opening your installer.");
    case Phase::complete:
        return demo ? text("Demo complete. Your library has been updated.")
                    : text("Your installation is verified. You\u2019re ready to create.");
    case Phase::handedOff:
        return text("Follow the installer, then return to Corvexa.");
    case Phase::failed:
        // The error's own text, shown as it came.
        return phase.message();
    }
    return {};
}

// Never returns 3: complete gives 4, which stepLook places past every step, so all circles show
// done; failed stays on step 2.
int activeStepOf(Phase phase) {
    switch (phase) {
    case Phase::idle:
    case Phase::downloading:
        return 0;
    case Phase::verifying:
        return 1;
    case Phase::ready:
    case Phase::installing:
    case Phase::handedOff:
    case Phase::failed:
        return 2;
    case Phase::complete:
        return 4;
    }
    return 0;
}

QList<InstallActionModel> phaseActions(Phase phase, const CorvexaProduct& product,
                                       const XeloPluginFormats& preferredFormats,
                                       const QList<CorvexaProduct>& queuedProducts) {
    using Kind = VeskButtonKind;
    // The shared "Install later" button, which only sends the page back to the product library.
    const InstallActionModel later{
        text("Install later"), Kind::outline, true, InstallAction::showProducts, {}};
    QList<InstallActionModel> actions;
    switch (phase) {
    case Phase::idle:
    // A failed phase offers the same download as idle, so the user can try again.
    case Phase::failed:
        actions = {{text("Download installer"),
                    Kind::primary,
                    product.downloadAvailable,
                    InstallAction::startDownload,
                    {}},
                   later};
        break;
    case Phase::downloading:
    case Phase::verifying:
        actions = {
            {text("Cancel download"), Kind::outline, true, InstallAction::cancelDownload, {}}};
        break;
    case Phase::ready:
        // The preferred formats decide in both modes, though a website download used the
        // product's own formats.
        actions = {{text("Launch installer"),
                    Kind::primary,
                    !preferredFormats.empty(),
                    InstallAction::launchInstaller,
                    {}},
                   later};
        break;
    // No buttons; installationCardModel sets activityText for this phase instead.
    case Phase::installing:
        break;
    case Phase::handedOff:
        actions = {{text("Check installation"),
                    Kind::primary,
                    true,
                    InstallAction::checkInstallation,
                    {}}};
        // handedOff keeps its check button and then also gets the complete buttons, so with one
        // queued product "X" the row reads Check installation, Back to my products, Update X.
        [[fallthrough]];
    case Phase::complete:
        actions.append(
            {text("Back to my products"), Kind::primary, true, InstallAction::showProducts, {}});
        // Only the first queued product is offered, and it carries its id so prepareUpdate knows
        // which product to load.
        if (!queuedProducts.isEmpty()) {
            const auto& next = queuedProducts.constFirst();
            actions.append({text("Update %1").arg(next.name), Kind::outline, true,
                            InstallAction::prepareUpdate, next.id});
        }
        break;
    }
    return actions;
}

} // namespace

// Trace 0.29: 0.29 × 100 is 28.999…96, the nudge lifts it past 29 and floor gives 29; 0.999 gives
// 99.9 and floors to 99. The clamp turns 1.2 into 100 and -0.1 (floor -10) into 0.
int wholePercent(double progress) {
    return int(std::clamp(std::floor(progress * 100 + kWholeNumberNudge), 0.0, 100.0));
}

// For 250 MB at 0.4, 100 arrives; the clamp keeps the result between 0 and the total even for a
// progress above 1.
qint64 megabytesArrived(qint64 megabytes, double progress) {
    const double arrived = std::floor(double(megabytes) * progress + kWholeNumberNudge);
    return qint64(std::clamp(arrived, 0.0, double(megabytes)));
}

// Width 200 at 0.01 gives 2, raised to 4; width 3 gives 4, then capped at 3; a negative width
// gives 0.
double progressFillWidth(double width, double progress) {
    return std::min(std::max(width * progress, kMinimumFill), std::max(width, 0.0));
}

std::optional<ProgressBlockModel> progressBlockModel(const XeloInstallPhase& phase, double progress,
                                                     bool paused) {
    const bool downloading = phase.kind() == Phase::downloading;
    // Every other phase has no progress block, which makes installationCardModel fall through to
    // the complete or notice block.
    if (!downloading && phase.kind() != Phase::verifying)
        return std::nullopt;
    ProgressBlockModel block;
    // The fraction is clamped for the bar, and wholePercent clamps the percent on its own.
    block.fraction = std::clamp(progress, 0.0, 1.0);
    // When paused, the status line drops the percent entirely.
    block.status =
        paused ? text("Download paused") : text("%1% downloaded").arg(wholePercent(progress));
    // Verifying keeps the bar but offers no Pause or Resume link.
    if (downloading)
        block.link = paused ? text("Resume") : text("Pause");
    return block;
}

InstallationCardModel installationCardModel(const XeloInstallPhase& phase, double progress,
                                            bool paused, CorvexaIntegrationMode mode,
                                            const XeloPluginFormats& preferredFormats,
                                            const QList<CorvexaProduct>& queuedProducts,
                                            const CorvexaProduct& product) {
    const bool demo = mode == CorvexaIntegrationMode::demo;
    InstallationCardModel card;
    card.name = product.name;
    card.versionBadge = text("Version %1").arg(product.latestVersion);
    card.activeStep = activeStepOf(phase.kind());
    card.title = phaseTitle(phase.kind());
    card.description = phaseDescription(phase, demo);

    // The progress check comes first, so downloading and verifying never reach the complete or
    // notice branches.
    card.progress = progressBlockModel(phase, progress, paused);
    if (card.progress) {
        card.block = PhaseBlock::progress;
    } else if (phase.kind() == Phase::complete) {
        card.block = PhaseBlock::complete;
        const QString line = text("%1 \u00b7 v%2");
        card.completeText = line.arg(product.name, product.latestVersion);
        // Built from the same pattern with an empty name, so it is exactly the tail of
        // completeText: for "Aurora" at 1.1 the lines are "Aurora · v1.1" and " · v1.1".
        card.completeKeptEnd = line.arg(QString(), product.latestVersion);
    } else {
        card.block = PhaseBlock::notice;
        // The format chips take taps only while the phase reports it is not busy.
        card.formatsEnabled = !phase.isBusy();
        card.footnote = demo ? text("Standard plugin locations")
                             : text("Choose formats and installation options in the installer.");
    }

    card.actions = phaseActions(phase.kind(), product, preferredFormats, queuedProducts);
    // Only installing gets activity text, matching its empty action row.
    if (phase.kind() == Phase::installing)
        card.activityText = text("Finishing setup\u2026");
    return card;
}
