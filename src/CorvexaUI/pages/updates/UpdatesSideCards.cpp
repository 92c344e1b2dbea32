/*
 * Builds the two cards of the updates page's right column. ReleaseNotesCard follows the store's
 * selected product. On product or selection changes it retitles itself and, only when the note
 * list differs, replaces its note rows, which sit between its title and its link.
 * InstallationGuideCard is static: three numbered steps built once in its constructor. Both cards
 * use the release notes card's radius, padding, spacing and title font.
 */
#include "pages/updates/UpdatesSideCards.h"

#include "design/StatusDot.h"
#include "design/VeskLink.h"
#include "design/VeskShapes.h"
#include "design/VeskTextBlock.h"
#include "design/VeskTypography.h"
#include "pages/updates/UpdatesStyle.h"
#include "store/CorvexaStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QVBoxLayout* cardColumn(QWidget* card, double padding, double spacing) {
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(int(padding), int(padding), int(padding), int(padding));
    column->setSpacing(int(spacing));
    return column;
}

QWidget* noteRow(const XeloReleaseNote& note, int position) {
    using namespace ReleaseNotesCardStyle;
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(noteSpacing));
    auto* dotColumn = new QVBoxLayout;
    dotColumn->setContentsMargins(0, int(dotTop), 0, 0);
    // Dot colours cycle by position through the three style colours, so notes 0, 1, 2 and 3 get
    // cyan, violet, magenta and then cyan again.
    dotColumn->addWidget(new StatusDot(dotColors[position % dotColors.size()], dotSize));
    // The top margin and the stretch pin the dot to the top, beside the first line of a title that
    // may wrap.
    dotColumn->addStretch(1);
    layout->addLayout(dotColumn);

    auto* text = new QVBoxLayout;
    text->setSpacing(int(noteTextSpacing));
    auto* title = veskLabel(note.title, noteTitleSize, noteTitleWeight);
    title->setWordWrap(true);
    text->addWidget(title);
    // Never cut: the detail takes as many lines as it needs.
    auto* detail = new VeskTextBlock(note.detail, veskFont(noteDetailSize, QFont::Normal));
    detail->setTextColor(noteDetail);
    text->addWidget(detail);
    layout->addLayout(text, 1);
    return row;
}

// A step number in a 28-point ring.
class StepNumber : public QWidget {
public:
    StepNumber(int number, const QColor& color, const QColor& ring)
        : m_number(QString::number(number))
        , m_color(color)
        , m_ring(ring) {
        setFixedSize(int(InstallationGuideStyle::numberFrame),
                     int(InstallationGuideStyle::numberFrame));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        using namespace InstallationGuideStyle;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(veskFont(numberSize, numberWeight));
        painter.setPen(m_color);
        painter.drawText(rect(), Qt::AlignCenter, m_number);
        // The ring is stroked after the text and inside the widget's rect, so it stays whole
        // within the fixed square frame.
        VeskShapes::strokeCircleInside(painter, rect(), m_ring, ringWidth);
    }

private:
    QString m_number;
    QColor m_color;
    QColor m_ring;
};

} // namespace

ReleaseNotesCard::ReleaseNotesCard(CorvexaStore& store, QWidget* parent)
    : StudioCard(true, ReleaseNotesCardStyle::radius, parent)
    , m_store(store) {
    using namespace ReleaseNotesCardStyle;
    m_column = cardColumn(this, padding, spacing);
    m_title = veskLabel(QString(), titleSize, titleWeight);
    m_title->setWordWrap(true);
    m_column->addWidget(m_title);
    m_link = new VeskLink(tr("View release notes"), ReleaseNotesCardStyle::link,
                          QStringLiteral("arrow.right"));
    // The selection is read at click time, so the sheet opens for the product selected at that
    // moment. With no selection the click does nothing.
    QObject::connect(m_link, &QAbstractButton::clicked, this, [this] {
        if (const auto product = m_store.selectedProduct())
            m_store.setSheet(CorvexaSheet::releaseNotes(product->id));
    });
    m_column->addWidget(m_link, 0, Qt::AlignLeft);

    QObject::connect(&m_store, &CorvexaStore::productsChanged, this, &ReleaseNotesCard::refresh);
    QObject::connect(&m_store, &CorvexaStore::selectedProductIDChanged, this,
                     &ReleaseNotesCard::refresh);
    refresh();
}

void ReleaseNotesCard::refresh() {
    const auto product = m_store.selectedProduct();
    // With no selection the card keeps its last title and notes.
    if (!product)
        return;
    const QString title = tr("What\u2019s new in %1").arg(product->latestVersion);
    // Title and notes are compared before being set, so a products change that leaves this
    // product's text alone costs no relayout and no row rebuild.
    if (m_title->text() != title)
        m_title->setText(title);
    if (product->releaseNotes != m_notes)
        rebuildNotes(product->releaseNotes);
}

void ReleaseNotesCard::rebuildNotes(const QList<XeloReleaseNote>& notes) {
    qDeleteAll(m_rows);
    m_rows.clear();
    m_notes = notes;
    for (qsizetype position = 0; position < notes.size(); ++position) {
        auto* row = noteRow(notes[position], int(position));
        // Between the title and the link, in order.
        m_column->insertWidget(int(position) + 1, row);
        m_rows.append(row);
    }
}

InstallationGuideCard::InstallationGuideCard(QWidget* parent)
    : StudioCard(true, ReleaseNotesCardStyle::radius, parent) {
    using namespace InstallationGuideStyle;
    auto* column = cardColumn(this, ReleaseNotesCardStyle::padding, ReleaseNotesCardStyle::spacing);
    column->addWidget(veskLabel(tr("Installation guide"), ReleaseNotesCardStyle::titleSize,
                                ReleaseNotesCardStyle::titleWeight));
    const QStringList steps{tr("Close your DAW"), tr("Run the installer"),
                            tr("Reopen and rescan plugins")};
    for (qsizetype index = 0; index < steps.size(); ++index) {
        auto* row = new QHBoxLayout;
        row->setSpacing(int(stepSpacing));
        // Only the first step uses the first-step number and ring colours; every later step shares
        // the later colours.
        const bool first = index == 0;
        row->addWidget(new StepNumber(int(index) + 1, first ? firstNumber : laterNumber,
                                      first ? firstRing : laterRing),
                       0, Qt::AlignVCenter);
        row->addWidget(veskLabel(steps[index], textSize, QFont::Normal), 1, Qt::AlignVCenter);
        column->addLayout(row);
    }
}
