/*
 * Shows one sheet (a product's details, its release notes, a news story or the account) in a
 * fixed-size panel with a header, a divider and a scroll area holding a content column. The
 * constructor connects only the store signals whose lists feed the sheet's kind, and each of them
 * runs refresh. refresh has lookUp gather the data the sheet depends on into a Shown value, and
 * only when that value differs from the last one does build replace the whole column. Buttons act
 * only through the store, which they capture by reference. Tab and Shift+Tab cycle through the
 * sheet's own visible controls and scroll each one into view.
 */
#include "pages/library/VeskDetailSheet.h"

#include "design/AccessibleControl.h"
#include "design/Avatar.h"
#include "design/FineDivider.h"
#include "design/NewsArtworkView.h"
#include "design/PlainButton.h"
#include "design/PluginArtworkView.h"
#include "design/VeskButton.h"
#include "design/VeskLink.h"
#include "design/VeskScrolling.h"
#include "design/VeskShapes.h"
#include "design/VeskSymbolView.h"
#include "design/VeskTextBlock.h"
#include "design/VeskTheme.h"
#include "design/VeskTypography.h"
#include "pages/library/LibraryModels.h"
#include "pages/library/LibraryStyle.h"
#include "store/CorvexaStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Style = DetailSheetStyle;

namespace {

// Compares the id and every displayed field, so a story that keeps its id but changes its text or
// picture still counts as different and gets rebuilt.
bool sameStory(const XeloNewsArticle& a, const XeloNewsArticle& b) {
    return a.id == b.id && a.category == b.category && a.title == b.title &&
           a.subtitle == b.subtitle && a.body == b.body && a.artwork == b.artwork &&
           a.imageURL == b.imageURL;
}

// A block of verbatim text that wraps to the column's width.
VeskTextBlock* textBlock(const QString& text, double size, QFont::Weight weight,
                         std::optional<QColor> color = std::nullopt, double lineSpacing = 0) {
    auto* block = new VeskTextBlock(text, veskFont(size, weight));
    if (color)
        block->setTextColor(*color);
    // Always set, so the default of 0 is passed explicitly.
    block->setLineSpacing(lineSpacing);
    return block;
}

QLabel* eyebrow(const QString& text, double tracking, const QColor& color) {
    auto* label = veskLabel(text, Style::eyebrowSize, Style::eyebrowWeight, color);
    // The label's font is replaced with one of the same size and weight plus the given tracking.
    label->setFont(veskFont(Style::eyebrowSize, Style::eyebrowWeight, tracking));
    return label;
}

// Paints the sheet's backdrop over the corners outside a rounded rectangle, rounding off
// whatever lies below it.
class RoundedCorners : public QWidget {
public:
    RoundedCorners(double radius, QWidget* parent)
        : QWidget(parent)
        , m_radius(radius) {
        // Clicks go through to the picture beneath, which this overlay only paints over.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outside;
        outside.addRect(rect());
        // The filled path is the widget's rectangle minus the rounded rectangle, which leaves only
        // the four corner pieces. They take the sheet's graphite backdrop, so the picture appears
        // rounded.
        painter.fillPath(outside.subtracted(VeskShapes::roundedRect(rect(), m_radius)),
                         VeskTheme::graphite);
    }

private:
    double m_radius;
};

// A story's picture at the sheet's width, with rounded corners.
QWidget* storyArtwork(const XeloNewsArticle& article) {
    auto* frame = new QWidget;
    frame->setFixedHeight(int(Style::artworkHeight));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new NewsArtworkView(article, frame));
    // The corners are a child of the frame but not part of its layout, so nothing sizes them
    // except the filter below.
    auto* corners = new RoundedCorners(Style::storyArtworkRadius, frame);
    // The corners follow the frame's size; they lie above the picture.
    struct Follower : QObject {
        QWidget* corners;
        explicit Follower(QWidget* corners)
            : QObject(corners)
            , corners(corners) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Resize) {
                corners->setGeometry(static_cast<QWidget*>(watched)->rect());
                corners->raise();
            }
            // Returning false lets the frame still handle its resize normally.
            return false;
        }
    };
    frame->installEventFilter(new Follower(corners));
    return frame;
}

} // namespace

// Two values match when both lack an article or both hold stories that sameStory accepts; product,
// account and productCount use their own equality.
bool VeskDetailSheet::Shown::operator==(const Shown& other) const {
    const bool sameArticle = article.has_value() == other.article.has_value() &&
                             (!article || sameStory(*article, *other.article));
    return product == other.product && sameArticle && account == other.account &&
           productCount == other.productCount;
}

VeskDetailSheet::VeskDetailSheet(CorvexaStore& store, CorvexaSheet sheet, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_sheet(std::move(sheet)) {
    setFixedSize(kSize);
    veskForeground(this, VeskTheme::text);
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(makeHeader());
    body->addWidget(new FineDivider(this));

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget keeps the column at the viewport's width, which is the width the text
    // blocks wrap to.
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The scroll area itself never takes focus, so Tab lands only on real controls.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    veskHideScrollIndicators(m_scroll);
    body->addWidget(m_scroll, 1);

    // Only the lists the content comes from rebuild it.
    switch (m_sheet.kind()) {
    case CorvexaSheet::Case::product:
    case CorvexaSheet::Case::releaseNotes:
        QObject::connect(&m_store, &CorvexaStore::productsChanged, this, &VeskDetailSheet::refresh);
        break;
    case CorvexaSheet::Case::article:
        QObject::connect(&m_store, &CorvexaStore::newsChanged, this, &VeskDetailSheet::refresh);
        break;
    // The account sheet also shows the product count, so it listens to product changes as well.
    case CorvexaSheet::Case::account:
        QObject::connect(&m_store, &CorvexaStore::accountChanged, this, &VeskDetailSheet::refresh);
        QObject::connect(&m_store, &CorvexaStore::productsChanged, this, &VeskDetailSheet::refresh);
        break;
    }
    refresh();
}

QWidget* VeskDetailSheet::makeHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    const int margin = int(Style::headerMargin);
    row->setContentsMargins(margin, margin, margin, margin);
    row->setSpacing(LibraryPageStyle::defaultSpacing);
    row->addWidget(veskLabel(QStringLiteral("Corvexa"), Style::brandSize, Style::brandWeight,
                             VeskTheme::secondary));
    row->addStretch(1);
    m_close = new PlainButton(header);
    auto* label = new QHBoxLayout(m_close);
    label->setContentsMargins(0, 0, 0, 0);
    label->addWidget(new VeskSymbolView(QStringLiteral("xmark"), Style::closeSymbolSize));
    m_close->setToolTip(tr("Close"));
    m_close->setAccessibleName(tr("Close"));
    CorvexaStore& store = m_store;
    // The lambda captures only the store, because closing the sheet deletes the header along with
    // this sheet.
    QObject::connect(m_close, &QAbstractButton::clicked, this,
                     [&store] { store.setSheet(std::nullopt); });
    row->addWidget(m_close);
    return header;
}

VeskDetailSheet::Shown VeskDetailSheet::lookUp() const {
    Shown shown;
    switch (m_sheet.kind()) {
    case CorvexaSheet::Case::product:
    case CorvexaSheet::Case::releaseNotes:
        // If the id is not found, build adds no content and title falls back to the brand name.
        shown.product = m_store.product(m_sheet.payload());
        break;
    case CorvexaSheet::Case::article:
        // The first story with the id, should the website send two.
        for (const auto& story : m_store.news()) {
            if (story.id == m_sheet.payload()) {
                shown.article = story;
                break;
            }
        }
        break;
    case CorvexaSheet::Case::account:
        shown.account = m_store.account();
        // The count is part of Shown so that a change in the number of products rebuilds the
        // account sheet, which displays it.
        shown.productCount = m_store.products().size();
        break;
    }
    return shown;
}

void VeskDetailSheet::refresh() {
    Shown shown = lookUp();
    // Skips the rebuild when nothing shown has changed, which keeps the existing widgets, focus
    // and scroll position. The first call always builds, because m_shown starts empty.
    if (m_shown && *m_shown == shown)
        return;
    build(shown);
    m_shown = std::move(shown);
}

void VeskDetailSheet::build(const Shown& shown) {
    // A new column replaces the old one, which the scroll area deletes.
    m_column = new QWidget;
    m_columnLayout = new QVBoxLayout(m_column);
    const int margin = int(Style::contentMargin);
    m_columnLayout->setContentsMargins(margin, margin, margin, margin);
    m_columnLayout->setSpacing(int(Style::contentSpacing));
    switch (m_sheet.kind()) {
    case CorvexaSheet::Case::product:
        if (shown.product)
            productDetail(*shown.product);
        break;
    case CorvexaSheet::Case::releaseNotes:
        if (shown.product)
            releaseNotes(*shown.product);
        break;
    case CorvexaSheet::Case::article:
        if (shown.article)
            articleDetail(*shown.article);
        break;
    case CorvexaSheet::Case::account:
        accountDetail();
        break;
    }
    // The stretch pushes the content to the top when it is shorter than the viewport.
    m_columnLayout->addStretch(1);
    // Runs on every rebuild, so a renamed product or story also renames the sheet.
    presentAsDialog(*this, title(shown));
    m_scroll->setWidget(m_column);
    // The scroll area gives its widget an opaque fill; the sheet's own backdrop shows instead.
    m_column->setAutoFillBackground(false);
}

QString VeskDetailSheet::title(const Shown& shown) const {
    switch (m_sheet.kind()) {
    case CorvexaSheet::Case::product:
        if (shown.product)
            return shown.product->name;
        break;
    case CorvexaSheet::Case::releaseNotes:
        if (shown.product)
            return releaseNotesHeading(*shown.product);
        break;
    case CorvexaSheet::Case::article:
        if (shown.article)
            return shown.article->title;
        break;
    case CorvexaSheet::Case::account:
        return tr("Account");
    }
    // Nothing found: the header's name is all the sheet shows.
    return QStringLiteral("Corvexa");
}

void VeskDetailSheet::add(QWidget* widget, Qt::Alignment alignment) {
    // Stretch 0 keeps each widget at its own height; extra space goes to the final stretch.
    m_columnLayout->addWidget(widget, 0, alignment);
}

QWidget* VeskDetailSheet::metadata(const QString& label, const QString& value) const {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(LibraryPageStyle::defaultSpacing);
    layout->addWidget(
        veskLabel(label, Style::metadataSize, QFont::Normal, VeskTheme::secondary, row));
    // The stretch pushes the value to the right edge, opposite its label.
    layout->addStretch(1);
    layout->addWidget(veskLabel(value, Style::metadataSize, QFont::Normal, std::nullopt, row));
    return row;
}

void VeskDetailSheet::productDetail(const CorvexaProduct& product) {
    const ProductDetailModel model = productDetailModel(product);
    add(eyebrow(tr("YOUR PRODUCT"), Style::eyebrowTracking, VeskTheme::violet));
    add(textBlock(product.name, Style::productNameSize, QFont::DemiBold));
    auto* artwork = new PluginArtworkView(product.artwork, PluginArtworkView::Presentation::library,
                                          product.artworkURL);
    artwork->setFixedHeight(int(Style::artworkHeight));
    add(artwork);
    add(textBlock(product.description, Style::bodySize, QFont::Normal, VeskTheme::secondary,
                  Style::descriptionLineSpacing));
    add(new FineDivider);
    for (const auto& row : model.rows)
        add(metadata(row.label, row.value));
    add(new FineDivider);

    auto* button = new VeskButton(model.actionTitle, VeskButtonKind::primary, false);
    CorvexaStore& store = m_store;
    const LibraryAction action = model.action;
    // action and product are copied into the lambda, because the model and the product reference
    // do not outlive this call.
    QObject::connect(button, &QAbstractButton::clicked, this, [&store, action, product] {
        if (action == LibraryAction::openWebsiteAccount)
            store.openWebsiteAccount();
        else
            store.prepareUpdate(product);
    });
    auto* actions = new QHBoxLayout;
    actions->setSpacing(int(Style::actionSpacing));
    actions->addWidget(button);
    actions->addStretch(1);
    m_columnLayout->addLayout(actions);

    auto* notes = new VeskLink(tr("Release notes"), VeskTheme::magenta);
    // The id is copied for the same reason. The link then switches the sheet to the same product's
    // release notes.
    const QString id = product.id;
    QObject::connect(notes, &QAbstractButton::clicked, this,
                     [&store, id] { store.setSheet(CorvexaSheet::releaseNotes(id)); });
    add(notes, Qt::AlignLeft);
}

void VeskDetailSheet::releaseNotes(const CorvexaProduct& product) {
    add(eyebrow(tr("RELEASE NOTES"), Style::eyebrowTracking, VeskTheme::violet));
    add(textBlock(releaseNotesHeading(product), Style::releaseHeadingSize, QFont::DemiBold));
    add(textBlock(tr("The latest improvements, ready for your studio."), Style::bodySize,
                  QFont::Normal, VeskTheme::secondary));
    add(new FineDivider);
    // Each note gets its own block with vertical padding, title above detail.
    for (const auto& note : product.releaseNotes) {
        auto* block = new QWidget;
        auto* stack = new QVBoxLayout(block);
        const int margin = int(Style::noteVerticalMargin);
        stack->setContentsMargins(0, margin, 0, margin);
        stack->setSpacing(int(Style::noteSpacing));
        auto* title = new VeskTextBlock(
            note.title, veskFont(Style::noteTitleSize, QFont::DemiBold, Style::noteTitleTracking));
        stack->addWidget(title);
        stack->addWidget(textBlock(note.detail, Style::bodySize, QFont::Normal,
                                   VeskTheme::secondary, Style::descriptionLineSpacing));
        add(block);
    }
    auto* button = new VeskButton(tr("View update"), VeskButtonKind::primary, false);
    CorvexaStore& store = m_store;
    QObject::connect(button, &QAbstractButton::clicked, this,
                     [&store, product] { store.prepareUpdate(product); });
    add(button, Qt::AlignLeft);
}

void VeskDetailSheet::articleDetail(const XeloNewsArticle& article) {
    add(storyArtwork(article));
    add(eyebrow(article.category, Style::categoryTracking, VeskTheme::magenta));
    add(textBlock(article.title, Style::storyTitleSize, QFont::DemiBold));
    add(textBlock(article.subtitle, Style::storySubtitleSize, QFont::Normal, VeskTheme::secondary));
    add(new FineDivider);
    for (const auto& paragraph : article.body)
        add(textBlock(paragraph, Style::bodySize, QFont::Normal, VeskTheme::secondary,
                      Style::paragraphLineSpacing));
    auto* button = new VeskButton(tr("Explore my products"), VeskButtonKind::primary, false);
    CorvexaStore& store = m_store;
    // Closing the sheet deletes this button: the store is all the action may touch.
    QObject::connect(button, &QAbstractButton::clicked, this, [&store] {
        store.setSheet(std::nullopt);
        store.setPage(CorvexaPage::products);
    });
    add(button, Qt::AlignLeft);
}

void VeskDetailSheet::accountDetail() {
    const CorvexaAccount& account = m_store.account();
    auto* stack = new QWidget;
    auto* column = new QVBoxLayout(stack);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Style::accountSpacing));

    auto* identity = new QHBoxLayout;
    identity->setSpacing(int(Style::identitySpacing));
    identity->addWidget(new Avatar(account.initials(), Style::avatarSize), 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(int(Style::identityTextSpacing));
    names->addWidget(textBlock(account.name, Style::accountNameSize, QFont::DemiBold));
    names->addWidget(
        textBlock(account.email, Style::bodySize, QFont::Normal, VeskTheme::secondary));
    identity->addLayout(names, 1);
    column->addLayout(identity);

    auto* connected = new QWidget;
    auto* connectedRow = new QHBoxLayout(connected);
    connectedRow->setContentsMargins(0, 0, 0, 0);
    connectedRow->setSpacing(int(VeskButtonStyle::symbolSpacing));
    connectedRow->addWidget(
        new VeskSymbolView(QStringLiteral("checkmark.icloud"), Style::bodySize, VeskTheme::green));
    connectedRow->addWidget(
        veskLabel(tr("Account connected"), Style::bodySize, QFont::Normal, VeskTheme::green));
    connectedRow->addStretch(1);
    column->addWidget(connected);
    column->addWidget(new FineDivider);
    column->addWidget(
        metadata(QStringLiteral("Products owned"), QString::number(m_store.products().size())));
    column->addWidget(new FineDivider);

    CorvexaStore& store = m_store;
    auto* website = new VeskButton(tr("Website account & billing"), VeskButtonKind::outline, false);
    QObject::connect(website, &QAbstractButton::clicked, this,
                     [&store] { store.openWebsiteAccount(); });
    column->addWidget(website, 0, Qt::AlignLeft);
    auto* signOut = new VeskButton(tr("Sign out"), VeskButtonKind::outline, false);
    QObject::connect(signOut, &QAbstractButton::clicked, this, [&store] { store.signOut(); });
    column->addWidget(signOut, 0, Qt::AlignLeft);
    add(stack);
}

QList<QWidget*> VeskDetailSheet::focusableControls() const {
    QList<QWidget*> controls;
    // Walks the focus chain once around, starting at the close button, and keeps widgets inside
    // this sheet that are visible within it and accept Tab. The chain is circular, so coming back
    // to m_close ends the loop; a null next widget ends it too.
    for (QWidget* widget = m_close; widget;) {
        if (widget->isVisibleTo(this) && (widget->focusPolicy() & Qt::TabFocus) &&
            isAncestorOf(widget))
            controls.append(widget);
        widget = widget->nextInFocusChain();
        if (widget == m_close)
            break;
    }
    return controls;
}

bool VeskDetailSheet::focusNextPrevChild(bool next) {
    // Tab and Backtab cycle within the sheet's controls instead of leaving it; returning true
    // tells Qt the move was handled.
    return moveFocus(next);
}

bool VeskDetailSheet::moveFocus(bool next) {
    const QList<QWidget*> controls = focusableControls();
    if (controls.isEmpty())
        return false;
    const auto at = controls.indexOf(focusWidget());
    const auto count = controls.size();
    // Adding count-1 steps back without a negative remainder. With 4 controls, from index 3
    // forward gives (3+1)%4=0, and from 0 backward gives (0+3)%4=3. If focus is outside the list,
    // Tab goes to the first control and Backtab to the last.
    const auto target = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    QWidget* control = controls.at(target);
    control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Only controls inside the scrolled column need scrolling into view; the close button sits in
    // the fixed header.
    if (m_column && m_column->isAncestorOf(control))
        m_scroll->ensureWidgetVisible(control);
    return true;
}

void VeskDetailSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The same graphite the artwork's rounded corners paint, so those corners blend into the
    // backdrop.
    painter.fillRect(rect(), VeskTheme::graphite);
}
