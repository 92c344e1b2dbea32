#pragma once

#include "design/StudioCard.h"
#include "pages/updates/InstallationCardModel.h"

#include <QList>

class ActivitySpinner;
class CorvexaStore;
class DownloadProgressBar;
class FormatSelector;
class InstallationStepper;
class LiveText;
class PluginArtworkView;
class QLabel;
class ShrinkingLabel;
class SymbolLabel;
class VersionBadge;
class VeskButton;
class VeskLink;
class VeskTextBlock;

// The large card that carries the store's selected product along the road of an update:
// download, pause, verification, the installer, the check, and on to the next update. Its
// children are built once; a change of the store sets their texts, visibility and enabled
// state, and a progress report touches only the progress bar and the line under it.
class InstallationCard : public StudioCard {
    Q_OBJECT

public:
    explicit InstallationCard(CorvexaStore& store, QWidget* parent = nullptr);

    // What the card shows now; empty without a product.
    [[nodiscard]] const InstallationCardModel& model() const { return m_model; }
    [[nodiscard]] QList<VeskButton*> visibleActions() const;
    [[nodiscard]] DownloadProgressBar* progressBar() const { return m_bar; }
    [[nodiscard]] LiveText* progressStatus() const { return m_status; }
    [[nodiscard]] VeskLink* pauseLink() const { return m_pauseLink; }
    [[nodiscard]] FormatSelector* formatSelector() const { return m_formats; }
    [[nodiscard]] InstallationStepper* stepper() const { return m_stepper; }
    // The block shown between the description and the actions.
    [[nodiscard]] PhaseBlock shownBlock() const { return m_model.block; }

private:
    QWidget* makeHeader();
    QWidget* makeProgressBlock();
    QWidget* makeCompleteBlock();
    QWidget* makeNoticeBlock();
    QWidget* makeActionRow();
    void refresh();
    void refreshProgress();
    void applyProgress(const ProgressBlockModel& progress);
    void showArtwork(const CorvexaProduct& product);
    void perform(int index);

    CorvexaStore& m_store;
    InstallationCardModel m_model;

    ShrinkingLabel* m_name;
    VersionBadge* m_badge;
    QWidget* m_artworkFrame;
    PluginArtworkView* m_artwork = nullptr;
    InstallationStepper* m_stepper;
    QLabel* m_title;
    VeskTextBlock* m_description;

    QWidget* m_progressBlock;
    DownloadProgressBar* m_bar;
    LiveText* m_status;
    VeskLink* m_pauseLink;
    QWidget* m_completeBlock;
    SymbolLabel* m_complete;
    QWidget* m_noticeBlock;
    FormatSelector* m_formats;
    QLabel* m_footnote;

    // As many buttons as a phase ever shows; each takes the action at its place in the row.
    QList<VeskButton*> m_actions;
    ActivitySpinner* m_spinner;
    QLabel* m_activity;
};
