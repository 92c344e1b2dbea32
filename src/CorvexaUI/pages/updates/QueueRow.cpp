/*
 * Shows one fixed-height card row for a queued product: a layers symbol, the product name, its "vX
 * update" line, a Waiting pill and an arrow button. A long name shrinks to an ellipsis while the
 * other pieces keep their room. Clicking the arrow asks the store to prepare this row's product
 * for update. WaitingPill is a local widget that sizes itself from its font and draws its text in
 * an outlined capsule.
 */
#include "pages/updates/QueueRow.h"

#include "design/PlainButton.h"
#include "design/ShrinkingLabel.h"
#include "design/VeskShapes.h"
#include "design/VeskSymbolView.h"
#include "design/VeskTypography.h"
#include "pages/updates/UpdatesStyle.h"
#include "store/CorvexaStore.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <cmath>

namespace Style = QueueRowStyle;

namespace {

// "Waiting" in an outlined capsule.
class WaitingPill : public QWidget {
public:
    WaitingPill()
        : m_text(QueueRow::tr("Waiting")) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAccessibleName(m_text);
    }

    [[nodiscard]] QSize sizeHint() const override {
        const QFontMetricsF metrics(pillFont());
        // Text width plus both side margins, and font height plus both top margins, rounded up so
        // the text is never clipped.
        return {int(std::ceil(metrics.horizontalAdvance(m_text) + 2 * Style::pillSideMargin)),
                int(std::ceil(metrics.height() + 2 * Style::pillTopMargin))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(pillFont());
        painter.setPen(Style::pillText);
        painter.drawText(rect(), Qt::AlignCenter, m_text);
        const QRectF face(rect());
        // A corner radius of half the height makes the ends fully round; stroking inside keeps the
        // border within the widget's rect.
        VeskShapes::strokeRoundedRectInside(painter, face, face.height() / 2, Style::pillBorder,
                                            Style::pillBorderWidth);
    }

    [[nodiscard]] static QFont pillFont() { return veskFont(Style::pillSize, QFont::Normal); }

private:
    QString m_text;
};

} // namespace

QueueRow::QueueRow(CorvexaStore& store, CorvexaProduct product, QWidget* parent)
    : StudioCard(false, Style::radius, parent)
    , m_store(store)
    , m_product(std::move(product))
    , m_arrow(new PlainButton) {
    setFixedHeight(int(Style::height));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(Style::sideMargin), 0, int(Style::sideMargin), 0);
    row->setSpacing(int(Style::spacing));
    row->addWidget(new VeskSymbolView(QStringLiteral("square.3.layers.3d"), Style::symbolSize), 0,
                   Qt::AlignVCenter);
    // A long name ends in an ellipsis; the version, the pill and the arrow keep their room.
    row->addWidget(
        new ShrinkingLabel(m_product.name, veskFont(Style::nameSize, Style::nameWeight), 1), 0,
        Qt::AlignVCenter);
    row->addWidget(veskLabel(tr("v%1 update").arg(m_product.latestVersion), Style::versionSize,
                             QFont::Normal, Style::version),
                   0, Qt::AlignVCenter);
    // The stretch pushes the pill and the arrow to the right edge.
    row->addStretch(1);
    row->addWidget(new WaitingPill, 0, Qt::AlignVCenter);

    // The button hosts the arrow symbol through a layout with no margins.
    auto* arrowLabel = new QHBoxLayout(m_arrow);
    arrowLabel->setContentsMargins(0, 0, 0, 0);
    arrowLabel->addWidget(new VeskSymbolView(QStringLiteral("arrow.right"), Style::arrowSize));
    const QString help = tr("Open %1 update").arg(m_product.name);
    m_arrow->setToolTip(help);
    // The arrow shows no text; screen readers read what the tooltip says.
    m_arrow->setAccessibleName(help);
    // The connection is bound to the row, so it ends with the row; a click passes the row's own
    // product to the store.
    QObject::connect(m_arrow, &QAbstractButton::clicked, this,
                     [this] { m_store.prepareUpdate(m_product); });
    row->addWidget(m_arrow, 0, Qt::AlignVCenter);
}
