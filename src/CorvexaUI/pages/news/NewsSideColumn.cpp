/*
 * Builds the three side-column cards of the news page. Each wraps a StudioCard in an outer layout
 * with no margins. The summary card follows productsChanged to keep its owned count. The
 * preferences card binds one switch to each of three preference flags. The update notice is built
 * for one product copied at construction; NewsPage replaces the whole notice when the product
 * changes.
 */
#include "pages/news/NewsSideColumn.h"

#include "design/AccessibleText.h"
#include "design/FineDivider.h"
#include "design/PreferenceToggle.h"
#include "design/ShrinkingLabel.h"
#include "design/SpectrumToggle.h"
#include "design/StudioCard.h"
#include "design/VeskLink.h"
#include "design/VeskSymbolView.h"
#include "design/VeskTypography.h"
#include "pages/news/NewsPageModel.h"
#include "pages/news/NewsStyle.h"
#include "store/CorvexaStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace NewsStyle;

namespace {

// One margin on all four sides of the card.
QVBoxLayout* cardStack(QWidget* card, double margin, double spacing) {
    auto* stack = new QVBoxLayout(card);
    stack->setContentsMargins(int(margin), int(margin), int(margin), int(margin));
    stack->setSpacing(int(spacing));
    return stack;
}

// A card title: its symbol and the text, both at 20 semibold.
QWidget* cardTitle(const QString& text, const QString& symbol) {
    auto* title = new QWidget;
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(cardTitleSpacing));
    row->addWidget(new VeskSymbolView(symbol, cardTitleSize), 0, Qt::AlignVCenter);
    row->addWidget(veskLabel(text, cardTitleSize, QFont::DemiBold), 0, Qt::AlignVCenter);
    row->addStretch(1);
    return title;
}

// The fixed symbol width makes the texts of rows with different symbols start at the same x.
QLayout* summaryLabel(QLabel* text, const QString& symbol) {
    auto* row = new QHBoxLayout;
    row->setSpacing(int(summaryLabelSpacing));
    auto* symbolView = new VeskSymbolView(symbol, summarySymbolSize);
    symbolView->setFixedWidth(int(summarySymbolWidth));
    row->addWidget(symbolView, 0, Qt::AlignVCenter);
    row->addWidget(text, 0, Qt::AlignVCenter);
    return row;
}

} // namespace

StudioSummaryCard::StudioSummaryCard(CorvexaStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store) {
    auto* card = new StudioCard(false, cardRadius);
    auto* stack = cardStack(card, summaryMargin, summarySpacing);
    stack->addWidget(cardTitle(tr("Your studio"), QStringLiteral("slider.vertical.3")));
    stack->addWidget(new FineDivider);

    auto* connected = new QHBoxLayout;
    connected->setSpacing(int(summaryRowSpacing));
    connected->addLayout(
        summaryLabel(veskLabel(tr("Account connected"), summaryTextSize, QFont::Normal),
                     QStringLiteral("person")));
    connected->addStretch(1);
    // After the stretch, so the check mark sits at the right edge of the row.
    connected->addWidget(
        new VeskSymbolView(QStringLiteral("checkmark"), connectedCheckSize, VeskTheme::cyan), 0,
        Qt::AlignVCenter);
    stack->addLayout(connected);

    // Starts empty; refresh, called at the end of the constructor, sets the count.
    m_owned = veskLabel(QString(), summaryTextSize, QFont::Normal);
    auto* owned = new QHBoxLayout;
    owned->addLayout(summaryLabel(m_owned, QStringLiteral("shippingbox")));
    owned->addStretch(1);
    stack->addLayout(owned);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    // Only products matter here; the account line is fixed text.
    QObject::connect(&m_store, &CorvexaStore::productsChanged, this, &StudioSummaryCard::refresh);
    refresh();
}

QString StudioSummaryCard::ownedText() const {
    return m_owned->text();
}

void StudioSummaryCard::refresh() {
    // The count is the number of products the store lists, whatever their state.
    const QString text = NewsPageModel::productsOwned(m_store.products().size());
    // The label is left alone when the count gives the same words.
    if (m_owned->text() != text)
        m_owned->setText(text);
}

NewsPreferencesCard::NewsPreferencesCard(CorvexaStore& store, QWidget* parent)
    : QWidget(parent) {
    auto* card = new StudioCard(true, cardRadius);
    auto* stack = cardStack(card, preferencesMargin, 0);
    stack->addWidget(cardTitle(tr("Stay in the loop"), QStringLiteral("bell")));
    stack->addSpacing(int(preferencesNoteTop));
    stack->addWidget(veskLabel(tr("Get updates when your plugins do."), preferencesNoteSize,
                               QFont::Normal, VeskTheme::secondary));
    stack->addSpacing(int(preferencesNoteBottom));

    // Each row pairs a title with a pointer to a member of CorvexaPreferences, which
    // bindPreference ties to the toggle.
    const std::pair<QString, PreferenceFlag> rows[] = {
        {tr("Update notifications"), &CorvexaPreferences::updateNotifications},
        {tr("Background downloads"), &CorvexaPreferences::backgroundDownloads},
        {tr("Product news"), &CorvexaPreferences::productNews},
    };
    int index = 0;
    for (const auto& [title, flag] : rows) {
        // A divider comes before every row, including the first, so it also separates the note
        // from the switches.
        stack->addWidget(new FineDivider);
        stack->addSpacing(int(preferencePadding));
        auto* toggle =
            new SpectrumToggle(veskLabel(title, preferenceTitleSize, QFont::Normal), false);
        bindPreference(toggle, store, flag);
        stack->addWidget(toggle);
        stack->addSpacing(int(preferencePadding));
        // The order of the table fixes the getters: 0 update notifications, 1 background
        // downloads, 2 product news.
        m_toggles[index++] = toggle;
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}

SmallUpdateNotice::SmallUpdateNotice(CorvexaStore& store, const CorvexaProduct& product,
                                     QWidget* parent)
    : QWidget(parent)
    , m_product(product)
    , m_link(new VeskLink(tr("View update"), VeskTheme::magenta)) {
    auto* card = new StudioCard(true, cardRadius);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(int(noticeMargin), int(noticeMargin), int(noticeMargin),
                            int(noticeMargin));
    row->setSpacing(int(noticeSpacing));
    row->addWidget(
        new VeskSymbolView(QStringLiteral("shippingbox"), noticeSymbolSize, VeskTheme::cyan), 0,
        Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(int(noticeTextSpacing));
    // A long name ends in an ellipsis before the version instead of pushing it out of the card.
    const QString version = u' ' + m_product.latestVersion;
    // With a name "Echo" and version "2.1", the label reads "Echo 2.1" and " 2.1" is the end that
    // setKeptEnd keeps.
    auto* name =
        new ShrinkingLabel(m_product.name + version, veskFont(noticeNameSize, QFont::DemiBold), 1);
    name->setKeptEnd(version);
    texts->addWidget(name);
    texts->addWidget(
        veskLabel(tr("Update available"), noticeNoteSize, QFont::Normal, VeskTheme::secondary));
    row->addLayout(texts);
    row->addStretch(1);
    row->addWidget(m_link, 0, Qt::AlignVCenter);
    // The accessible name joins the link title with the product name, so several "View update"
    // links can be told apart.
    m_link->setAccessibleName(accessibleNameFor(m_link->title(), m_product.name));
    // The store is captured by reference and must outlive the notice; the lambda passes the copy
    // taken at construction, not the store's current product.
    QObject::connect(m_link, &QAbstractButton::clicked, this,
                     [this, &store] { store.prepareUpdate(m_product); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}
