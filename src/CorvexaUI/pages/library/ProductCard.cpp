/*
 * Builds one library card for an owned product: artwork on the left, then a column with the name,
 * tagline, status block and action row. The card's background comes from a small process-wide
 * cache of pre-painted surfaces. The artwork's shadow is a graphics effect that blurs only once
 * per frame size and pixel ratio. The constructor builds the widgets. setProduct then compares the
 * new product with the old one and replaces the artwork or the name only when they change.
 * applyModel updates the status and actions from productCardModel, and applyLayout recomputes
 * sizes from productCardLayout on every resize. Button clicks go through perform, which passes
 * them to the store.
 */
#include "pages/library/ProductCard.h"

#include "design/AccessibleText.h"
#include "design/ArtworkStyle.h"
#include "design/PluginArtworkView.h"
#include "design/ShrinkingLabel.h"
#include "design/StudioCard.h"
#include "design/VeskButton.h"
#include "design/VeskLink.h"
#include "design/VeskShadow.h"
#include "design/VeskShapes.h"
#include "design/VeskSymbolView.h"
#include "design/VeskTextBlock.h"
#include "design/VeskTypography.h"
#include "pages/library/LibraryStyle.h"
#include "store/CorvexaStore.h"

#include <QFontMetricsF>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <cmath>
#include <unordered_map>

namespace Style = ProductCardStyle;

namespace {

// The orange "Update available" capsule.
class UpdatePill : public QWidget {
public:
    // The title is translated in the "ProductLibrary" context and also serves as the accessible
    // name.
    explicit UpdatePill(QWidget* parent)
        : QWidget(parent)
        , m_text(QCoreApplication::translate("ProductLibrary", "Update available")) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAccessibleName(m_text);
    }

    [[nodiscard]] QString text() const { return m_text; }

    [[nodiscard]] QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        // Each dimension is rounded up, so the text plus margins is never cut by truncation to
        // int.
        return {int(std::ceil(metrics.horizontalAdvance(m_text) + 2 * Style::pillSideMargin)),
                int(std::ceil(metrics.height() + 2 * Style::pillVerticalMargin))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF shape = rect();
        painter.fillPath(VeskShapes::capsule(shape), Style::pillFill);
        painter.setFont(font());
        painter.setPen(Style::pillText);
        painter.drawText(shape, Qt::AlignCenter, m_text);
        // The border is stroked last, over the fill and the text. Its corner radius is half the
        // height, which matches the capsule's ends.
        VeskShapes::strokeRoundedRectInside(painter, shape, shape.height() / 2, Style::pillBorder,
                                            Style::pillBorderWidth);
    }

private:
    QString m_text;
};

// The card surface, border included, painted once per size and look and shared by every card:
// the grid repaints its cards at every typed character, and the gradients are the costly part.
// Nothing lies over the border: the content keeps its margins clear of it.
QPixmap cardSurface(QSize size, bool accented, double pixelRatio) {
    // Surfaces are cached per size, look and device pixel ratio. A card moved to a screen with a
    // different ratio gets its own sharp surface instead of a scaled one.
    struct Key {
        QSize size;
        bool accented;
        double pixelRatio;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        size_t operator()(const Key& key) const {
            // All four fields go into the hash, matching the member-wise operator== above.
            return qHashMulti(0, key.size.width(), key.size.height(), key.accented, key.pixelRatio);
        }
    };
    // The two looks at the sizes of the current columns; anything older is dropped.
    static std::unordered_map<Key, QPixmap, Hash> cache;
    // Once eight surfaces are held, the whole cache is cleared before the next one is added, so at
    // most eight are ever kept. At most two sizes of each look fit before this happens.
    constexpr size_t kKept = 8;
    const Key key{size, accented, pixelRatio};
    if (const auto found = cache.find(key); found != cache.end())
        return found->second;
    if (cache.size() >= kKept)
        cache.clear();
    // The pixmap is allocated in device pixels. Setting its ratio makes it draw at the card's
    // logical size. For example, a 400 × 245 card at ratio 2 gets an 800 × 490 pixmap.
    QPixmap surface(size * pixelRatio);
    surface.setDevicePixelRatio(pixelRatio);
    surface.fill(Qt::transparent);
    QPainter painter(&surface);
    const QRectF rect{QPointF(), QSizeF(size)};
    // The background is painted first and the overlay over it, in logical coordinates covering the
    // whole card.
    paintStudioCardBackground(painter, rect, accented, Style::radius);
    paintStudioCardOverlay(painter, rect, accented, Style::radius);
    painter.end();
    cache.emplace(key, surface);
    return surface;
}

// The artwork's shadow, drawn once per size and then reused: the grid repaints its cards at
// every typed character, and blurring a shadow for each of them each time costs more than all
// the rest of the card. The picture is opaque within its rounded frame, so the shadow of that
// frame is the shadow of the picture.
class ArtworkShadow : public QGraphicsEffect {
public:
    // The aspect ratio must match the one given to the artwork view, because the shadow is built
    // around the frame computed from it.
    ArtworkShadow(double aspectRatio, QObject* parent)
        : QGraphicsEffect(parent)
        , m_aspectRatio(aspectRatio) {}

protected:
    [[nodiscard]] QRectF boundingRectFor(const QRectF& rect) const override {
        // The bounds grow by the shadow's area so that the effect is not clipped to the artwork
        // widget.
        return rect.united(shadowArea(frameIn(rect)));
    }

    void draw(QPainter* painter) override {
        const QRectF frame = frameIn(sourceBoundingRect());
        const double pixelRatio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
        // The shadow is blurred again only when the frame size or pixel ratio changes; a frame
        // that has only moved reuses the pixmap. Since m_pixelRatio starts at 0, the first draw
        // always paints a shadow.
        if (frame.size() != m_frame.size() || pixelRatio != m_pixelRatio) {
            m_frame = frame;
            m_pixelRatio = pixelRatio;
            m_shadow = paintedShadow(frame, pixelRatio);
        }
        // The shadow is drawn first and the artwork after it, so the picture covers the shadow's
        // inner part.
        painter->drawPixmap(shadowArea(frame).topLeft(), m_shadow);
        drawSource(painter);
    }

private:
    // The room the blur takes beyond the frame, as the shadow painter spreads it.
    static constexpr double kSpread = 3 * ArtworkStyle::pluginShadow.radius + 1;

    // The frame is the largest rectangle of the aspect ratio that fits the bounds, centred in
    // them. For example, ratio 1.5 in 300 × 150 bounds gives 225 × 150 placed at x = 37.5.
    [[nodiscard]] QRectF frameIn(const QRectF& bounds) const {
        QRectF frame(QPointF(),
                     QSizeF(m_aspectRatio, 1).scaled(bounds.size(), Qt::KeepAspectRatio));
        frame.moveCenter(bounds.center());
        return frame;
    }
    [[nodiscard]] static QRectF shadowArea(const QRectF& frame) {
        // The area is the frame grown by kSpread on every side and then moved by the shadow's
        // offset, matching where the shadow painter puts the blur.
        return frame.adjusted(-kSpread, -kSpread, kSpread, kSpread)
            .translated(ArtworkStyle::pluginShadow.offset);
    }
    [[nodiscard]] static QPixmap paintedShadow(const QRectF& frame, double pixelRatio) {
        const QRectF area = shadowArea(frame);
        QPixmap shadow((area.size() * pixelRatio).toSize());
        shadow.setDevicePixelRatio(pixelRatio);
        shadow.fill(Qt::transparent);
        QPainter painter(&shadow);
        // The painter is translated so that the frame, given in widget coordinates, lands at its
        // place inside the pixmap, which starts at the shadow area's top-left corner.
        painter.translate(-area.topLeft());
        VeskShadow::paint(painter, VeskShapes::roundedRect(frame, ArtworkStyle::pluginClipRadius),
                          ArtworkStyle::pluginShadow);
        return shadow;
    }

    double m_aspectRatio;
    QRectF m_frame;
    double m_pixelRatio = 0;
    QPixmap m_shadow;
};

// Builds a row with a symbol followed by the given label, both vertically centred. The trailing
// stretch keeps them at the left. The row has no parent here and is owned by whatever layout it is
// added to.
QWidget* symbolRow(const QString& symbol, double symbolSize, const QColor& symbolColor,
                   double spacing, QLabel* text) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(spacing));
    layout->addWidget(new VeskSymbolView(symbol, symbolSize, symbolColor), 0, Qt::AlignVCenter);
    layout->addWidget(text, 0, Qt::AlignVCenter);
    layout->addStretch();
    return row;
}

} // namespace

// The layout is first computed for width 0, because the card has no width yet; the first
// resizeEvent recomputes it from the real width.
ProductCard::ProductCard(CorvexaStore& store, const CorvexaProduct& product, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_product(product)
    , m_model(productCardModel(product))
    , m_layout(productCardLayout(0, product.artwork)) {
    setFixedHeight(int(Style::height));
    // Narrow cards squeeze the text column; the artwork and the margins always fit.
    setMinimumWidth(int(Style::minimumArtworkWidth + 2 * Style::margin));
    // Cards expand to fill their grid column, but their height is fixed.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    const int margin = int(Style::margin);
    row->setContentsMargins(margin, margin, margin, margin);
    row->setSpacing(int(Style::spacing));

    m_artworkSlot = new QWidget(this);
    auto* artworkLayout = new QVBoxLayout(m_artworkSlot);
    artworkLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_artworkSlot);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, int(Style::columnVerticalMargin), 0,
                               int(Style::columnVerticalMargin));
    column->setSpacing(0);
    // The name sits in a layout of its own so that replaceName can swap the label without
    // disturbing the rest of the column.
    m_nameSlot = new QVBoxLayout;
    m_nameSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_nameSlot);
    column->addSpacing(int(Style::taglineTopMargin));
    m_tagline = new VeskTextBlock(m_product.tagline, veskFont(Style::taglineSize, QFont::Normal));
    m_tagline->setMaximumLines(Style::taglineLines);
    m_tagline->setTextColor(VeskTheme::secondary);
    column->addWidget(m_tagline);
    column->addSpacing(int(Style::statusTopMargin));
    column->addWidget(makeStatusBlock());
    column->addSpacerItem(new QSpacerItem(0, int(Style::actionsMinimumGap), QSizePolicy::Minimum,
                                          QSizePolicy::Expanding));
    column->addLayout(makeActionRow());
    row->addLayout(column, 1);

    // These calls come last because they need the slots, the status block and the action row built
    // above. applyModel compares against m_model, which was set from the same product, so it
    // triggers no extra repaint here.
    replaceArtwork();
    replaceName();
    applyModel();
}

QWidget* ProductCard::makeStatusBlock() {
    auto* block = new QWidget(this);
    auto* stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(int(Style::statusSpacing));

    m_pill = new UpdatePill(block);
    m_pill->setFont(veskFont(Style::pillTextSize, QFont::Normal));
    m_versions = veskLabel(QString(), Style::versionsSize, QFont::Normal, VeskTheme::secondary);
    m_installedText =
        veskLabel(QString(), Style::statusTextSize, QFont::Normal, VeskTheme::secondary);
    m_installedRow = symbolRow(QStringLiteral("checkmark.circle"), Style::installedSymbolSize,
                               VeskTheme::green, Style::installedSpacing, m_installedText);
    m_readyText = veskLabel(QString(), Style::statusTextSize, QFont::Normal, VeskTheme::secondary);
    m_readyRow = symbolRow(QStringLiteral("arrow.down.circle"), Style::statusTextSize,
                           VeskTheme::secondary, VeskButtonStyle::symbolSpacing, m_readyText);
    // The pill is left-aligned so the layout keeps its fixed size instead of spreading it across
    // the column.
    stack->addWidget(m_pill, 0, Qt::AlignLeft);
    stack->addWidget(m_versions);
    stack->addWidget(m_installedRow);
    stack->addWidget(m_readyRow);
    return block;
}

QLayout* ProductCard::makeActionRow() {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(Style::actionSpacing));
    // Both buttons run the model's first action. applyModel shows only one of them at a time,
    // depending on whether that action is a primary button.
    m_primary = new VeskButton(QString(), VeskButtonKind::primary, true, this);
    m_details = new VeskLink(QString(), VeskTheme::secondary, QString(), this);
    m_outline = new VeskButton(QString(), VeskButtonKind::outline, true, this);
    // The first action of the model is the button's; "Details" is always the second.
    QObject::connect(m_primary, &QAbstractButton::clicked, this,
                     [this] { perform(m_model.actions.value(0).action); });
    QObject::connect(m_outline, &QAbstractButton::clicked, this,
                     [this] { perform(m_model.actions.value(0).action); });
    QObject::connect(m_details, &QAbstractButton::clicked, this,
                     [this] { perform(m_model.actions.value(1).action); });
    row->addWidget(m_primary, 0, Qt::AlignVCenter);
    row->addWidget(m_details, 0, Qt::AlignVCenter);
    row->addWidget(m_outline, 0, Qt::AlignVCenter);
    row->addStretch();
    return row;
}

void ProductCard::setProduct(const CorvexaProduct& product) {
    // An unchanged product returns early, so a grid that reuses a card for the same product does
    // no work.
    if (product == m_product)
        return;
    const bool artworkChanged =
        product.artwork != m_product.artwork || product.artworkURL != m_product.artworkURL;
    const bool nameChanged = product.name != m_product.name;
    m_product = product;
    // The tagline is always reset, since setText on a text block is cheap compared with rebuilding
    // the artwork or the name.
    m_tagline->setText(m_product.tagline);
    if (artworkChanged) {
        // The new kind's ratio first: the picture and its shadow are both made for it.
        m_layout.artworkAspectRatio =
            productCardLayout(width(), m_product.artwork).artworkAspectRatio;
        replaceArtwork();
    }
    if (nameChanged)
        replaceName();
    applyModel();
}

void ProductCard::replaceArtwork() {
    // On the first call m_artwork is null and the delete does nothing. Otherwise the old view
    // goes, and with it the shadow effect it owns.
    delete m_artwork;
    m_artwork = new PluginArtworkView(m_product.artwork, PluginArtworkView::Presentation::library,
                                      m_product.artworkURL, m_artworkSlot);
    m_artwork->setAspectRatio(m_layout.artworkAspectRatio);
    // The effect is parented to the view, so replacing the view also disposes of its shadow.
    m_artwork->setGraphicsEffect(new ArtworkShadow(m_layout.artworkAspectRatio, m_artwork));
    m_artworkSlot->layout()->addWidget(m_artwork);
    // A child added after its parent is already visible stays hidden until shown, so it is shown
    // explicitly here.
    m_artwork->show();
}

void ProductCard::replaceName() {
    delete m_name;
    // The new label takes the name size currently in m_layout, which is why applyLayout updates
    // m_layout before calling this.
    m_name = new ShrinkingLabel(m_product.name, veskFont(m_layout.nameSize, Style::nameWeight),
                                Style::nameLeastScale, this);
    m_nameSlot->addWidget(m_name);
}

void ProductCard::applyModel() {
    const ProductCardModel model = productCardModel(m_product);
    // The surface painted in paintEvent depends only on size and the accented flag, so a repaint
    // is requested only when that flag flips.
    if (model.accented != m_model.accented)
        update();
    m_model = model;

    using Status = ProductCardModel::Status;
    m_pill->setVisible(model.status == Status::updateAvailable);
    m_versions->setVisible(model.status == Status::updateAvailable);
    m_installedRow->setVisible(model.status == Status::installed);
    m_readyRow->setVisible(model.status == Status::readyToInstall);
    // Any status other than updateAvailable or installed writes its text into the ready row's
    // label.
    QLabel* status = model.status == Status::updateAvailable ? m_versions
                     : model.status == Status::installed     ? m_installedText
                                                             : m_readyText;
    status->setText(model.statusText);

    const auto& first = model.actions.value(0);
    // A link, or a button of any kind other than primary, is shown in the outline button.
    const bool primary = !first.isLink && first.kind == VeskButtonKind::primary;
    m_primary->setVisible(primary);
    m_outline->setVisible(!primary);
    VeskButton* button = primary ? m_primary : m_outline;
    button->setTitle(first.title);
    // Every card has the same titles; the product tells them apart for a screen reader.
    button->setAccessibleName(accessibleNameFor(first.title, m_product.name));
    // The "Details" link appears only when the model has a second action; otherwise it stays
    // hidden and keeps its old title.
    const bool hasLink = model.actions.size() > 1;
    m_details->setVisible(hasLink);
    if (hasLink) {
        m_details->setTitle(model.actions.at(1).title);
        m_details->setAccessibleName(accessibleNameFor(m_details->title(), m_product.name));
    }
}

void ProductCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyLayout();
}

void ProductCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Only the cached surface is painted here. The artwork, texts and buttons are child widgets
    // painted over it.
    painter.drawPixmap(0, 0, cardSurface(size(), m_model.accented, devicePixelRatioF()));
}

void ProductCard::applyLayout() {
    // Runs on every resize. A width that crosses the layout's threshold for the name size rebuilds
    // the name label, while other width changes only resize the artwork slot.
    const ProductCardLayout layout = productCardLayout(width(), m_product.artwork);
    const bool nameResized = layout.nameSize != m_layout.nameSize;
    m_layout = layout;
    // The artwork width is rounded to whole pixels because a fixed width must be an int.
    m_artworkSlot->setFixedWidth(int(std::round(layout.artworkWidth)));
    m_artwork->setAspectRatio(layout.artworkAspectRatio);
    if (nameResized)
        replaceName();
}

QList<QAbstractButton*> ProductCard::actionControls() const {
    QList<QAbstractButton*> shown;
    // The order primary, details, outline matches the row's left-to-right order. isHidden reads
    // the explicit hidden flag, so the result is the same while the card itself is not on screen.
    for (QAbstractButton* control :
         {static_cast<QAbstractButton*>(m_primary), static_cast<QAbstractButton*>(m_details),
          static_cast<QAbstractButton*>(m_outline)})
        if (!control->isHidden())
            shown.append(control);
    return shown;
}

QStringList ProductCard::statusTexts() const {
    QStringList texts;
    if (!m_pill->isHidden())
        texts << static_cast<UpdatePill*>(m_pill)->text();
    // The installed and ready labels are never hidden themselves; their rows are. So for those two
    // labels the row is checked too.
    for (const QLabel* label : {m_versions, m_installedText, m_readyText})
        if (!label->parentWidget()->isHidden() && !label->isHidden() &&
            (label != m_installedText || !m_installedRow->isHidden()) &&
            (label != m_readyText || !m_readyRow->isHidden()))
            texts << label->text();
    return texts;
}

void ProductCard::perform(LibraryAction action) {
    // Opening the updates page deletes the library and this card while the store is still at
    // work: hand it a copy of the product, and touch nothing of this card afterwards.
    CorvexaStore& store = m_store;
    const CorvexaProduct product = m_product;
    switch (action) {
    case LibraryAction::prepareUpdate:
        store.prepareUpdate(product);
        return;
    case LibraryAction::openDetails:
        store.setSheet(CorvexaSheet::product(product.id));
        return;
    case LibraryAction::openWebsiteAccount:
        store.openWebsiteAccount();
        return;
    }
}
