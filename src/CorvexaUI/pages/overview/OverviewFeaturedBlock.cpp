/*
 * Builds the overview's featured block: a card for one product beside a fixed-width card with its
 * release summary, each aligned to the top. The product card and its action row are each built
 * twice, as a wide and a narrow form, and given to a VeskHorizontalFit; each form gets its own
 * widgets, since a Qt widget has one parent. Every button and link acts on m_product, a copy taken
 * from the model, either preparing its update or opening its release notes sheet. actionButton
 * finds whichever button the shown forms currently hold.
 */
#include "pages/overview/OverviewFeaturedBlock.h"

#include "design/ConceptArtworkRegion.h"
#include "design/FineDivider.h"
#include "design/PluginArtworkView.h"
#include "design/StudioCard.h"
#include "design/VeskButton.h"
#include "design/VeskHorizontalFit.h"
#include "design/VeskLink.h"
#include "design/VeskSymbolView.h"
#include "design/VeskTextBlock.h"
#include "design/VeskTypography.h"
#include "pages/overview/OverviewHeading.h"
#include "pages/overview/OverviewStyle.h"
#include "store/CorvexaStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace OverviewStyle;

namespace {

// A featured card: content at the top, at least 324 high, never stretched to its neighbour.
StudioCard* featuredCard(QWidget* content) {
    auto* card = new StudioCard(true, cardRadius);
    card->setMinimumHeight(int(featuredMinimumHeight));
    auto* stack = new QVBoxLayout(card);
    const int margin = int(featuredMargin);
    stack->setContentsMargins(margin, margin, margin, margin);
    stack->setSpacing(0);
    stack->addWidget(content);
    // The stretch keeps the content at the top of a card taller than it needs.
    stack->addStretch(1);
    return card;
}

QVBoxLayout* column(QWidget* widget, double spacing) {
    auto* stack = new QVBoxLayout(widget);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(int(spacing));
    return stack;
}

// Without a colour the block keeps its default text colour.
VeskTextBlock* textBlock(const QString& text, double size, QFont::Weight weight, int lines,
                         std::optional<QColor> color = std::nullopt) {
    auto* block = new VeskTextBlock(text, veskFont(size, weight));
    block->setMaximumLines(lines);
    if (color)
        block->setTextColor(*color);
    return block;
}

} // namespace

OverviewFeaturedBlock::OverviewFeaturedBlock(CorvexaStore& store,
                                             const OverviewModel::Featured& model, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_product(model.product) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(featuredSpacing));
    // Stretch 1 gives the product card all width left after the fixed summary.
    row->addWidget(featuredProduct(model), 1, Qt::AlignTop);
    auto* summary = releaseSummary(model);
    summary->setFixedWidth(int(summaryWidth));
    row->addWidget(summary, 0, Qt::AlignTop);
}

QWidget* OverviewFeaturedBlock::featuredProduct(const OverviewModel::Featured& model) {
    auto* content = new QWidget;
    auto* stack = column(content, productCardSpacing);
    stack->addWidget(new OverviewHeading(tr("Your products"), VeskTheme::seafoam));

    auto* wide = new QWidget;
    auto* wideRow = new QHBoxLayout(wide);
    wideRow->setContentsMargins(0, 0, 0, 0);
    wideRow->setSpacing(int(wideSpacing));
    auto* wideArtworkView = artwork();
    // Each form calls artwork again for its own view: fixed size in the wide form, fixed height in
    // the narrow one.
    wideArtworkView->setFixedSize(wideArtwork);
    wideRow->addWidget(wideArtworkView, 0, Qt::AlignVCenter);
    auto* wideInformation = productInformation(model);
    // The minimum width for the texts beside the artwork in the wide form.
    wideInformation->setMinimumWidth(int(informationMinimumWidth));
    wideRow->addWidget(wideInformation, 1, Qt::AlignVCenter);

    auto* narrow = new QWidget;
    auto* narrowStack = column(narrow, narrowSpacing);
    auto* narrowArtworkView = artwork();
    narrowArtworkView->setFixedHeight(int(narrowArtworkHeight));
    narrowStack->addWidget(narrowArtworkView);
    narrowStack->addWidget(productInformation(model));

    // m_productFit is kept so actionButton can tell which form is shown.
    m_productFit = new VeskHorizontalFit(wide, narrow);
    stack->addWidget(m_productFit);
    return featuredCard(content);
}

QWidget* OverviewFeaturedBlock::artwork() const {
    auto* view = new PluginArtworkView(m_product.artwork, PluginArtworkView::Presentation::library,
                                       m_product.artworkURL);
    const QRectF crop = ConceptArtworkRegion::product(m_product.artwork).rect();
    // The ratio is the crop region's width over its height; a 300 by 200 region gives 1.5.
    view->setAspectRatio(crop.width() / crop.height());
    return view;
}

QWidget* OverviewFeaturedBlock::productInformation(const OverviewModel::Featured& model) {
    auto* information = new QWidget;
    auto* stack = column(information, informationSpacing);
    stack->addWidget(textBlock(m_product.name, nameSize, QFont::DemiBold, nameLines));
    stack->addWidget(textBlock(m_product.tagline, taglineSize, QFont::Normal, taglineLines,
                               VeskTheme::secondary));
    stack->addWidget(new FineDivider);
    stack->addWidget(
        veskLabel(model.versionLine, versionSize, QFont::Normal, VeskTheme::secondary));
    // Without an action there is no button, and actionButton then returns null.
    if (model.action)
        stack->addWidget(productActions(*model.action));
    return information;
}

QWidget* OverviewFeaturedBlock::productActions(const OverviewModel::ProductAction& action) {
    // Called once per form, so each form gets its own button with its own connection; both prepare
    // the update of the same product.
    const auto makeButton = [&] {
        auto* button = new VeskButton(action.label, VeskButtonKind::primary, true);
        button->setLeadingSymbol(QStringLiteral("arrow.down.to.line"));
        // A disabled action still shows its button, greyed, with the model's label.
        button->setEnabled(action.enabled);
        QObject::connect(button, &QAbstractButton::clicked, this,
                         [this] { m_store.prepareUpdate(m_product); });
        return button;
    };
    auto* wide = new QWidget;
    auto* wideRow = new QHBoxLayout(wide);
    wideRow->setContentsMargins(0, 0, 0, 0);
    wideRow->setSpacing(int(actionSpacing));
    wideRow->addWidget(makeButton());
    wideRow->addStretch(1);
    auto* narrow = new QWidget;
    auto* narrowStack = column(narrow, actionSpacing);
    // Left alignment keeps the button at its own width in the narrow column.
    narrowStack->addWidget(makeButton(), 0, Qt::AlignLeft);
    return new VeskHorizontalFit(wide, narrow);
}

VeskButton* OverviewFeaturedBlock::actionButton() const {
    if (!m_productFit)
        return nullptr;
    // Only the form currently shown is searched, so the button returned is the one a user sees.
    QWidget* shownForm = m_productFit->showsWide() ? m_productFit->wide() : m_productFit->narrow();
    // The search is recursive, so it reaches the action fit nested inside the product information.
    for (auto* actions : shownForm->findChildren<VeskHorizontalFit*>()) {
        QWidget* shownActions = actions->showsWide() ? actions->wide() : actions->narrow();
        if (auto* button = shownActions->findChild<VeskButton*>())
            return button;
    }
    return nullptr;
}

QWidget* OverviewFeaturedBlock::releaseSummary(const OverviewModel::Featured& model) {
    auto* content = new QWidget;
    auto* stack = column(content, summarySpacing);
    stack->addWidget(new OverviewHeading(model.releaseHeading, VeskTheme::magenta));
    stack->addWidget(textBlock(model.releaseTitle, releaseTitleSize, QFont::DemiBold, 0));
    for (const QString& title : model.releaseRows) {
        auto* row = new QHBoxLayout;
        row->setSpacing(int(noteSpacing));
        row->addWidget(
            new VeskSymbolView(QStringLiteral("checkmark"), noteSize, VeskTheme::seafoam), 0,
            Qt::AlignTop);
        // Stretch 1 lets the note take all width beside the check mark.
        row->addWidget(textBlock(title, noteSize, QFont::Normal, 0), 1);
        stack->addLayout(row);
    }
    stack->addWidget(new FineDivider);
    stack->addWidget(
        veskLabel(model.formatsLine, formatsSize, QFont::Normal, VeskTheme::secondary));
    auto* notes =
        new VeskLink(tr("Release notes"), VeskTheme::gold, QStringLiteral("chevron.right"));
    QObject::connect(notes, &QAbstractButton::clicked, this,
                     [this] { m_store.setSheet(CorvexaSheet::releaseNotes(m_product.id)); });
    stack->addWidget(notes);
    return featuredCard(content);
}
