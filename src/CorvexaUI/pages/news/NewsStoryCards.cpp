/*
 * Builds the news page's two story cards on a shared StorySurface that paints the card gradient
 * under a rounded clip and border. The featured card shows the full story with a "Read story"
 * button and a "View update" link that stays hidden until setUpdate hands it a product. A grid
 * card puts its whole content inside one CompositeButton, so a click anywhere opens the story.
 * Both open a story by setting the store's sheet to that article's id.
 */
#include "pages/news/NewsStoryCards.h"

#include "design/AccessibleText.h"
#include "design/CompositeButton.h"
#include "design/NewsArtworkView.h"
#include "design/RoundedClipEffect.h"
#include "design/VeskButton.h"
#include "design/VeskGradient.h"
#include "design/VeskLink.h"
#include "design/VeskShapes.h"
#include "design/VeskTextBlock.h"
#include "design/VeskTypography.h"
#include "pages/news/NewsStyle.h"
#include "store/CorvexaStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace NewsStyle;

namespace {

// A story card's surface: the card gradient, clipped with everything on it to rounded corners
// and edged with a thin border.
class StorySurface : public QWidget {
public:
    explicit StorySurface(double radius, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_radius(radius) {
        // The effect is owned by the surface and draws the border with borderWidth at the same
        // radius as the painted fill.
        setGraphicsEffect(new RoundedClipEffect(radius, VeskTheme::border, borderWidth, this));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Antialiasing smooths the rounded corners of the filled path.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(VeskShapes::roundedRect(rect(), m_radius),
                         VeskGradient::diagonal(VeskTheme::card, rect()));
    }

private:
    double m_radius;
};

// veskLabel sets the size, weight and colour; the font is then replaced by one of the same size
// and weight with letter tracking added.
QLabel* trackedLabel(const QString& text, double size, QFont::Weight weight, double tracking,
                     const QColor& color) {
    auto* label = veskLabel(text, size, weight, color);
    label->setFont(veskFont(size, weight, tracking));
    return label;
}

} // namespace

FeaturedNewsCard::FeaturedNewsCard(CorvexaStore& store, const XeloNewsArticle& article,
                                   QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_articleID(article.id)
    , m_read(new VeskButton(tr("Read story"), VeskButtonKind::primary, true))
    , m_viewUpdate(new VeskLink(tr("View update"), VeskTheme::secondary)) {
    auto* surface = new StorySurface(featuredRadius);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(surface);
    auto* stack = new QVBoxLayout(surface);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // The artwork takes the full card width at a fixed height; the text column below carries the
    // margins.
    auto* artwork = new NewsArtworkView(article);
    artwork->setFixedHeight(int(featuredArtworkHeight));
    stack->addWidget(artwork);

    auto* texts = new QVBoxLayout;
    const int margin = int(featuredMargin);
    texts->setContentsMargins(margin, margin, margin, margin);
    texts->setSpacing(int(featuredSpacing));
    texts->addWidget(trackedLabel(article.category, featuredCategorySize, QFont::DemiBold,
                                  featuredCategoryTracking, VeskTheme::gold));
    texts->addWidget(
        new VeskTextBlock(article.title, veskFont(featuredTitleSize, QFont::DemiBold)));
    auto* subtitle =
        new VeskTextBlock(article.subtitle, veskFont(featuredSubtitleSize, QFont::Normal));
    subtitle->setTextColor(VeskTheme::secondary);
    texts->addWidget(subtitle);
    // The row's own top margin comes on top of the column's spacing.
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, int(actionTopMargin), 0, 0);
    actions->setSpacing(int(actionSpacing));
    actions->addWidget(m_read, 0, Qt::AlignVCenter);
    actions->addWidget(m_viewUpdate, 0, Qt::AlignVCenter);
    actions->addStretch(1);
    texts->addLayout(actions);
    stack->addLayout(texts);

    // The id is copied because the article reference may not outlive the card, and only the id is
    // needed to open the sheet.
    const QString id = article.id;
    QObject::connect(m_read, &QAbstractButton::clicked, this,
                     [this, id] { m_store.setSheet(CorvexaSheet::article(id)); });
    // The guard covers a click before setUpdate has given a product.
    QObject::connect(m_viewUpdate, &QAbstractButton::clicked, this, [this] {
        if (m_update)
            m_store.prepareUpdate(*m_update);
    });
    // Hidden from the start; NewsPage calls setUpdate after each build to show it.
    m_viewUpdate->hide();
}

void FeaturedNewsCard::setUpdate(const std::optional<CorvexaProduct>& product) {
    // A copy is kept, so a later click prepares this product even after the store's list changes.
    m_update = product;
    m_viewUpdate->setVisible(product.has_value());
    // With no product the name falls back to an empty string while the link is hidden.
    m_viewUpdate->setAccessibleName(
        accessibleNameFor(m_viewUpdate->title(), product ? product->name : QString()));
}

NewsStoryCard::NewsStoryCard(CorvexaStore& store, const XeloNewsArticle& article, QWidget* parent)
    : QWidget(parent)
    , m_button(new CompositeButton(storyRadius)) {
    auto* content = new StorySurface(storyRadius);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto* artwork = new NewsArtworkView(article);
    artwork->setFixedHeight(int(storyArtworkHeight));
    stack->addWidget(artwork);
    auto* textBox = new QWidget;
    // The minimum height keeps the text area from shrinking below its size for a short title.
    textBox->setMinimumHeight(int(storyTextMinimumHeight));
    auto* texts = new QVBoxLayout(textBox);
    texts->setContentsMargins(int(storySideMargin), int(storyVerticalMargin), int(storySideMargin),
                              int(storyVerticalMargin));
    texts->setSpacing(int(storySpacing));
    texts->addWidget(trackedLabel(article.category, storyCategorySize, QFont::DemiBold,
                                  storyCategoryTracking, VeskTheme::magenta));
    auto* title = new VeskTextBlock(article.title, veskFont(storyTitleSize, QFont::DemiBold));
    // Grid titles stop at storyTitleLines lines; the featured title is not limited.
    title->setMaximumLines(storyTitleLines);
    texts->addWidget(title);
    // Pushes the title up when the text box is taller than its text.
    texts->addStretch(1);
    stack->addWidget(textBox);

    auto* label = new QVBoxLayout(m_button);
    label->setContentsMargins(0, 0, 0, 0);
    label->addWidget(content);
    // The accessible name reads category, then title, such as "Release, New reverb".
    m_button->setAccessibleName(article.category + QStringLiteral(", ") + article.title);
    const QString id = article.id;
    // The store is captured by reference and must outlive the card; the id is copied for the same
    // reason as in the featured card.
    QObject::connect(m_button, &QAbstractButton::clicked, this,
                     [&store, id] { store.setSheet(CorvexaSheet::article(id)); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_button);
}
