/*
 * Builds the installation card once and afterwards only updates it. The card holds a header with
 * the name and version badge, an artwork frame, a four-step stepper, a title and description,
 * three phase blocks (progress, complete, and notice with the format row) and a wrapping row of
 * three action slots with a spinner. refresh reads the store through installationCardModel, pushes
 * each field onto its widget, shows the one block the model names, and shows only as many buttons
 * as the model has actions. Download progress and pause changes take the lighter refreshProgress
 * path. A button click passes its slot index to perform, which looks the action up in the last
 * stored model.
 */
#include "pages/updates/InstallationCard.h"

#include "design/FocusHandoff.h"
#include "design/PluginArtworkView.h"
#include "design/ShrinkingLabel.h"
#include "design/VeskButton.h"
#include "design/VeskLink.h"
#include "design/VeskTextBlock.h"
#include "design/VeskTypography.h"
#include "pages/updates/FormatSelector.h"
#include "pages/updates/InstallationStepper.h"
#include "pages/updates/UpdatesPieces.h"
#include "pages/updates/UpdatesStyle.h"
#include "pages/updates/WrappingRowLayout.h"
#include "store/CorvexaStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Style = InstallationCardStyle;

namespace {
// The number of button slots created. Actions beyond the third in a model are never shown.
constexpr int kMostActions = 3;

// A block's column, with margin only at the top, so a hidden block takes no space.
QVBoxLayout* blockColumn(QWidget* block, double top, double spacing = 0) {
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, int(top), 0, 0);
    column->setSpacing(int(spacing));
    return column;
}
} // namespace

InstallationCard::InstallationCard(CorvexaStore& store, QWidget* parent)
    : StudioCard(true, Style::radius, parent)
    , m_store(store) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(int(Style::padding), int(Style::padding), int(Style::padding),
                               int(Style::padding));
    column->setSpacing(0);
    column->addWidget(makeHeader());
    column->addSpacing(int(Style::headerBottom));

    // The frame clips the artwork, its shadow included, to 205 points.
    m_artworkFrame = new QWidget;
    m_artworkFrame->setFixedHeight(int(Style::artworkHeight));
    auto* artworkLayout = new QVBoxLayout(m_artworkFrame);
    artworkLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_artworkFrame);
    column->addSpacing(int(Style::artworkBottom));

    // Four step labels; refresh sets which step is active.
    m_stepper =
        new InstallationStepper({tr("Download"), tr("Verify"), tr("Install"), tr("Finish")});
    column->addWidget(m_stepper);
    column->addSpacing(int(Style::stepperBottom));

    m_title = veskLabel(QString(), Style::titleSize, Style::titleWeight);
    column->addWidget(m_title);
    column->addSpacing(int(Style::descriptionTop));
    m_description = new VeskTextBlock(QString(), veskFont(Style::descriptionSize, QFont::Normal));
    m_description->setTextColor(VeskTheme::secondary);
    column->addWidget(m_description);

    column->addWidget(makeProgressBlock());
    column->addWidget(makeCompleteBlock());
    column->addWidget(makeNoticeBlock());
    column->addWidget(makeActionRow());

    // Only what the model reads. Progress and pause touch the progress block alone.
    QObject::connect(&m_store, &CorvexaStore::installPhaseChanged, this,
                     &InstallationCard::refresh);
    QObject::connect(&m_store, &CorvexaStore::preferencesChanged, this, &InstallationCard::refresh);
    QObject::connect(&m_store, &CorvexaStore::productsChanged, this, &InstallationCard::refresh);
    QObject::connect(&m_store, &CorvexaStore::selectedProductIDChanged, this,
                     &InstallationCard::refresh);
    QObject::connect(&m_store, &CorvexaStore::downloadProgressChanged, this,
                     &InstallationCard::refreshProgress);
    QObject::connect(&m_store, &CorvexaStore::isPausedChanged, this,
                     &InstallationCard::refreshProgress);
    refresh();
}

QWidget* InstallationCard::makeHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(Style::headerSpacing));
    // A long name ends in an ellipsis rather than widening the card.
    m_name = new ShrinkingLabel(QString(), veskFont(Style::nameSize, Style::nameWeight), 1);
    m_badge = new VersionBadge;
    row->addWidget(m_name, 0, Qt::AlignVCenter);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return header;
}

QWidget* InstallationCard::makeProgressBlock() {
    m_progressBlock = new QWidget;
    auto* column = blockColumn(m_progressBlock, Style::progressTop, Style::progressSpacing);
    m_bar = new DownloadProgressBar;
    column->addWidget(m_bar);
    auto* status = new QHBoxLayout;
    status->setSpacing(int(VeskButtonStyle::symbolSpacing));
    m_status = new LiveText(veskFont(Style::statusSize, QFont::Normal), VeskTheme::secondary);
    m_pauseLink = new VeskLink(QString(), Style::pauseLinkColor);
    // The link's title comes from the progress model in applyProgress; clicking only toggles the
    // pause in the store.
    QObject::connect(m_pauseLink, &QAbstractButton::clicked, this,
                     [this] { m_store.togglePause(); });
    status->addWidget(m_status, 1, Qt::AlignVCenter);
    status->addWidget(m_pauseLink, 0, Qt::AlignVCenter);
    column->addLayout(status);
    return m_progressBlock;
}

QWidget* InstallationCard::makeCompleteBlock() {
    m_completeBlock = new QWidget;
    auto* column = blockColumn(m_completeBlock, Style::completeTop);
    m_complete = new SymbolLabel(QStringLiteral("checkmark.circle.fill"), QString(),
                                 Style::completeSize, QFont::Normal, Style::completeColor);
    column->addWidget(m_complete);
    return m_completeBlock;
}

QWidget* InstallationCard::makeNoticeBlock() {
    m_noticeBlock = new QWidget;
    auto* column = blockColumn(m_noticeBlock, Style::noticeTop);
    column->addWidget(new NoticeBox);
    column->addSpacing(int(Style::formatsTop));
    m_formats = new FormatSelector(m_store);
    column->addWidget(m_formats);
    column->addSpacing(int(Style::footnoteTop));
    m_footnote = veskLabel(QString(), Style::footnoteSize, QFont::Normal, VeskTheme::secondary);
    column->addWidget(m_footnote);
    return m_noticeBlock;
}

QWidget* InstallationCard::makeActionRow() {
    auto* actions = new QWidget;
    // In a narrow window the buttons wrap onto further lines instead of widening the card; one
    // that is wider than a whole line shortens its title.
    auto* row =
        new WrappingRowLayout(int(Style::actionSpacing), int(Style::actionLineSpacing), actions);
    row->setContentsMargins(0, int(Style::actionsTop), 0, 0);
    // The slots are created up front with empty titles; refresh fills, restyles and hides them.
    for (int index = 0; index < kMostActions; ++index) {
        auto* button = new VeskButton(QString());
        button->setTitleElides(true);
        QObject::connect(button, &QAbstractButton::clicked, this,
                         [this, index] { perform(index); });
        row->addWidget(button);
        m_actions.append(button);
    }
    // A phase's buttons replace the last one's: focus stays in the row, on the next action.
    new FocusHandoff(QList<QWidget*>(m_actions.begin(), m_actions.end()), nullptr, this);
    m_spinner = new ActivitySpinner;
    m_activity = veskLabel(QString(), Style::activitySize, QFont::Normal, VeskTheme::secondary);
    row->addWidget(m_spinner);
    row->addWidget(m_activity);
    return actions;
}

// isHidden reflects only explicit hiding, so this works before the card itself is shown.
QList<VeskButton*> InstallationCard::visibleActions() const {
    QList<VeskButton*> shown;
    for (auto* button : m_actions)
        if (!button->isHidden())
            shown.append(button);
    return shown;
}

void InstallationCard::refresh() {
    const auto product = m_store.selectedProduct();
    // With no selected product the card keeps whatever it showed last.
    if (!product)
        return;
    m_model =
        installationCardModel(m_store.installPhase(), m_store.downloadProgress(),
                              m_store.isPaused(), m_store.integrationMode(),
                              m_store.preferences().formats, m_store.queuedProducts(), *product);
    if (m_name->text() != m_model.name)
        m_name->setText(m_model.name);
    // The badge text is set without comparing first, unlike the labels around it.
    m_badge->setText(m_model.versionBadge);
    showArtwork(*product);
    m_stepper->setActiveStep(m_model.activeStep);
    if (m_title->text() != m_model.title)
        m_title->setText(m_model.title);
    if (m_description->text() != m_model.description)
        m_description->setText(m_model.description);

    m_progressBlock->setVisible(m_model.block == PhaseBlock::progress);
    m_completeBlock->setVisible(m_model.block == PhaseBlock::complete);
    // Each block is shown only when it is the model's block, so at most one is visible at a time.
    m_noticeBlock->setVisible(m_model.block == PhaseBlock::notice);
    // Progress is applied only when the model carries it; otherwise the bar keeps its old values
    // while hidden.
    if (m_model.progress)
        applyProgress(*m_model.progress);
    m_complete->setText(m_model.completeText);
    m_complete->setKeptEnd(m_model.completeKeptEnd);
    m_formats->setEnabled(m_model.formatsEnabled);
    if (m_footnote->text() != m_model.footnote)
        m_footnote->setText(m_model.footnote);

    for (int index = 0; index < m_actions.size(); ++index) {
        auto* button = m_actions[index];
        // Slots past the model's action count are hidden. With two actions, slots 0 and 1 show and
        // slot 2 hides.
        const bool shown = index < m_model.actions.size();
        if (shown) {
            const auto& action = m_model.actions[index];
            if (button->title() != action.label)
                button->setTitle(action.label);
            if (button->kind() != action.kind)
                button->setKind(action.kind);
            button->setEnabled(action.enabled);
        }
        button->setVisible(shown);
    }
    // A non-empty activity text is what shows both the spinner and its label.
    const bool busy = !m_model.activityText.isEmpty();
    m_spinner->setVisible(busy);
    m_activity->setVisible(busy);
    if (m_activity->text() != m_model.activityText)
        m_activity->setText(m_model.activityText);
}

void InstallationCard::refreshProgress() {
    const auto progress =
        progressBlockModel(m_store.installPhase(), m_store.downloadProgress(), m_store.isPaused());
    // Progress ticks never switch blocks. Only refresh can show the progress block, and this
    // returns while another block is showing.
    if (!progress || m_model.block != PhaseBlock::progress)
        return;
    // Keeps the stored model current, so it matches what the progress block shows.
    m_model.progress = progress;
    applyProgress(*progress);
}

void InstallationCard::applyProgress(const ProgressBlockModel& progress) {
    m_bar->setFraction(progress.fraction);
    m_status->setText(progress.status);
    m_pauseLink->setVisible(progress.link.has_value());
    if (progress.link && m_pauseLink->title() != *progress.link)
        m_pauseLink->setTitle(*progress.link);
}

void InstallationCard::showArtwork(const CorvexaProduct& product) {
    // The same artwork and URL keep the existing view; any change replaces the view entirely.
    if (m_artwork && m_artwork->artwork() == product.artwork &&
        m_artwork->imageURL() == product.artworkURL)
        return;
    // Deleting null on the first call does nothing. Deleting the old view also removes it from the
    // frame's layout.
    delete m_artwork;
    m_artwork = new PluginArtworkView(
        product.artwork, PluginArtworkView::Presentation::installation, product.artworkURL);
    m_artworkFrame->layout()->addWidget(m_artwork);
}

void InstallationCard::perform(int index) {
    // Ignores a slot the current model has no action for, and an action the model marks as
    // disabled.
    if (index >= m_model.actions.size() || !m_model.actions[index].enabled)
        return;
    // Copied so that a refresh triggered by the store call, which reassigns m_model, cannot
    // invalidate it.
    const auto action = m_model.actions[index];
    switch (action.action) {
    case InstallAction::startDownload:
        m_store.startDownload();
        break;
    case InstallAction::cancelDownload:
        m_store.cancelDownload();
        break;
    case InstallAction::launchInstaller:
        m_store.launchInstaller();
        break;
    case InstallAction::checkInstallation:
        m_store.checkInstallation();
        break;
    case InstallAction::showProducts:
        m_store.setPage(CorvexaPage::products);
        break;
    case InstallAction::prepareUpdate:
        // If the product id no longer resolves to a product, nothing happens.
        if (const auto next = m_store.product(action.productID))
            m_store.prepareUpdate(*next);
        break;
    }
}
