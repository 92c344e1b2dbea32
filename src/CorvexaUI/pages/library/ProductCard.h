#pragma once

#include "pages/library/LibraryModels.h"
#include "store/Models.h"

#include <QWidget>

class CorvexaStore;
class PluginArtworkView;
class QLabel;
class QVBoxLayout;
class ShrinkingLabel;
class VeskButton;
class VeskLink;
class VeskTextBlock;

// One owned product in the library grid: artwork, name, tagline, its installation status and
// the action that fits that status. A card can be handed another product and then shows it,
// touching only what differs, so that the grid can reuse cards as the user scrolls. It wears
// the card look, accented while its product has an update.
class ProductCard : public QWidget {
    Q_OBJECT

public:
    ProductCard(CorvexaStore& store, const CorvexaProduct& product, QWidget* parent = nullptr);

    void setProduct(const CorvexaProduct& product);
    [[nodiscard]] const CorvexaProduct& product() const { return m_product; }
    [[nodiscard]] const ProductCardModel& model() const { return m_model; }
    [[nodiscard]] const ProductCardLayout& cardLayout() const { return m_layout; }
    [[nodiscard]] bool isAccented() const { return m_model.accented; }

    [[nodiscard]] ShrinkingLabel* nameLabel() const { return m_name; }
    [[nodiscard]] VeskTextBlock* taglineBlock() const { return m_tagline; }
    [[nodiscard]] PluginArtworkView* artworkView() const { return m_artwork; }
    // The action row's controls that the current product shows, left to right.
    [[nodiscard]] QList<QAbstractButton*> actionControls() const;
    // The status block's visible texts, top to bottom.
    [[nodiscard]] QStringList statusTexts() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QWidget* makeStatusBlock();
    [[nodiscard]] QLayout* makeActionRow();
    void applyModel();
    void applyLayout();
    void replaceArtwork();
    void replaceName();
    void perform(LibraryAction action);

    CorvexaStore& m_store;
    CorvexaProduct m_product;
    ProductCardModel m_model;
    ProductCardLayout m_layout;

    QWidget* m_artworkSlot = nullptr;
    PluginArtworkView* m_artwork = nullptr;
    QVBoxLayout* m_nameSlot = nullptr;
    ShrinkingLabel* m_name = nullptr;
    VeskTextBlock* m_tagline = nullptr;
    QWidget* m_pill = nullptr;
    QLabel* m_versions = nullptr;
    QWidget* m_installedRow = nullptr;
    QLabel* m_installedText = nullptr;
    QWidget* m_readyRow = nullptr;
    QLabel* m_readyText = nullptr;
    VeskButton* m_primary = nullptr;
    VeskLink* m_details = nullptr;
    VeskButton* m_outline = nullptr;
};
