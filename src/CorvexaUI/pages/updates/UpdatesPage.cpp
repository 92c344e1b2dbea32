/*
 * Builds the updates page as one column: the header, then an empty state and, once a product is
 * selected, a two-column content block with the download line under it. Four store signals drive
 * it. Product and selection changes run refresh, which builds the content lazily and shows either
 * it or the empty state. Download progress touches only the download line, and preference changes
 * only resync the notify switch. The content widgets are made once and then only hidden or shown,
 * so each refresh step checks that they exist first.
 */
#include "pages/updates/UpdatesPage.h"

#include "design/FineDivider.h"
#include "design/PageHeader.h"
#include "design/SpectrumToggle.h"
#include "design/VeskEmptyState.h"
#include "design/VeskSymbolView.h"
#include "design/VeskTypography.h"
#include "pages/updates/InstallationCard.h"
#include "pages/updates/InstallationCardModel.h"
#include "pages/updates/QueueRow.h"
#include "pages/updates/UpdatesPieces.h"
#include "pages/updates/UpdatesSideCards.h"
#include "pages/updates/UpdatesStyle.h"
#include "store/CorvexaStore.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace UpdatesPageStyle;

// The phrasing depends on progress. At 1 or above the total is dropped, so 1.0 gives the
// "downloaded" form while 0.4 gives the "of" form. In both forms the arrived figure comes from
// megabytesArrived.
QString downloadLabel(const CorvexaProduct& product, double progress) {
    const QString arrived = QString::number(megabytesArrived(product.downloadMegabytes, progress));
    if (progress >= 1)
        return UpdatesPage::tr("%1 \u00b7 %2 MB downloaded").arg(product.name, arrived);
    return UpdatesPage::tr("%1 \u00b7 %2 MB of %3 MB")
        .arg(product.name, arrived, QString::number(product.downloadMegabytes));
}

UpdatesPage::UpdatesPage(CorvexaStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_column(new QVBoxLayout(this)) {
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(int(spacing));
    m_column->addWidget(
        pageHeader(m_store, tr("Updates"), tr("Fresh tools. Zero interruptions."), headerSpacing));
    m_empty =
        new VeskEmptyState(tr("Your studio is up to date"), QStringLiteral("checkmark.icloud"),
                           tr("Purchased products and available installers will appear "
                              "here."));
    m_empty->setMinimumHeight(int(emptyMinimumHeight));
    m_column->addWidget(m_empty);

    // Only what the page itself reads; the cards follow their own inputs.
    QObject::connect(&m_store, &CorvexaStore::productsChanged, this, &UpdatesPage::refresh);
    QObject::connect(&m_store, &CorvexaStore::selectedProductIDChanged, this,
                     &UpdatesPage::refresh);
    QObject::connect(&m_store, &CorvexaStore::downloadProgressChanged, this,
                     &UpdatesPage::refreshDownloadLine);
    QObject::connect(&m_store, &CorvexaStore::preferencesChanged, this,
                     &UpdatesPage::refreshSwitch);
    refresh();
}

// isHidden reads the widget's own hide flag, so the answer holds even while the page is off
// screen, where isVisible would report false.
bool UpdatesPage::showsEmptyState() const {
    return !m_empty->isHidden();
}

QWidget* UpdatesPage::makeContent() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(int(columnSpacing));
    auto* left = new QVBoxLayout;
    left->setSpacing(int(leftSpacing));
    m_card = new InstallationCard(m_store);
    left->addWidget(m_card);
    // The queue layout sits under the card in the left column, before the stretch added below, so
    // rows appended later stack directly under the card.
    m_queue = new QVBoxLayout;
    m_queue->setSpacing(int(leftSpacing));
    left->addLayout(m_queue);
    columns->addLayout(left, 1);

    auto* right = new QWidget;
    right->setFixedWidth(int(rightWidth));
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(int(rightSpacing));
    m_releaseNotes = new ReleaseNotesCard(m_store);
    rightColumn->addWidget(m_releaseNotes);
    rightColumn->addWidget(new InstallationGuideCard);
    // The right column has a fixed width and stretch 0, so the left column, with stretch 1, takes
    // all the remaining width.
    columns->addWidget(right, 0, Qt::AlignTop);
    // Both columns hang from the top; the shorter one leaves space under it.
    left->addStretch(1);
    column->addLayout(columns);

    column->addSpacing(int(spacing));
    column->addWidget(new FineDivider);
    // With spacing 24 and downloadLineLift 10, the gap above the download line is 14, against 24
    // above the divider.
    column->addSpacing(int(spacing - downloadLineLift));
    column->addWidget(makeDownloadLine());
    return content;
}

QWidget* UpdatesPage::makeDownloadLine() {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(downloadLineSpacing));
    row->addWidget(new VeskSymbolView(QStringLiteral("arrow.down.to.line"), downloadSymbolSize), 0,
                   Qt::AlignVCenter);
    m_downloadLine = new LiveText(veskFont(downloadTextSize, QFont::Normal), downloadText);
    row->addWidget(m_downloadLine, 1, Qt::AlignVCenter);
    // The switch starts from the stored preference. Flipping it writes the preference back through
    // editPreferences, and the resulting preferencesChanged comes back through refreshSwitch.
    m_notify = new SpectrumToggle(tr("Notify me about updates"),
                                  m_store.preferences().updateNotifications);
    veskText(m_notify, switchSize, QFont::Normal);
    m_notify->setFixedWidth(int(switchWidth));
    QObject::connect(m_notify, &SpectrumToggle::flipped, this, [this](bool on) {
        m_store.editPreferences([on](auto& preferences) { preferences.updateNotifications = on; });
    });
    row->addWidget(m_notify, 0, Qt::AlignVCenter);
    return line;
}

void UpdatesPage::refresh() {
    const bool hasProduct = m_store.selectedProduct().has_value();
    if (hasProduct && !m_content) {
        m_content = makeContent();
        m_column->addWidget(m_content);
    }
    // This runs before the early return, so the empty state tracks the selection even before any
    // content exists.
    m_empty->setHidden(hasProduct);
    if (!m_content)
        return;
    // Losing the selection only hides the content, which is never destroyed or rebuilt.
    m_content->setVisible(hasProduct);
    refreshQueue();
    refreshDownloadLine();
    refreshSwitch();
}

void UpdatesPage::refreshQueue() {
    const auto queued = m_store.queuedProducts();
    // Rows are rebuilt only when the queued list compares unequal to the last one seen, so an
    // unrelated products change leaves the existing row widgets in place.
    if (queued == m_queued)
        return;
    m_queued = queued;
    qDeleteAll(m_queueRows);
    m_queueRows.clear();
    for (const auto& product : queued) {
        auto* row = new QueueRow(m_store, product);
        m_queue->addWidget(row);
        m_queueRows.append(row);
    }
}

void UpdatesPage::refreshDownloadLine() {
    // Progress signals can come before the content exists, so nothing happens until
    // makeDownloadLine has run. With no selected product the last text stays.
    if (!m_downloadLine)
        return;
    if (const auto product = m_store.selectedProduct())
        m_downloadLine->setText(downloadLabel(*product, m_store.downloadProgress()));
}

void UpdatesPage::refreshSwitch() {
    if (m_notify)
        m_notify->setOn(m_store.preferences().updateNotifications);
}
