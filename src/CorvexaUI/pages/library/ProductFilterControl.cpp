/*
 * Draws the library's product filter: a rounded panel holding one checkable segment per
 * XeloProductFilter case. A click does not check its segment. Instead it asks the store to set the
 * filter, and the store's filterChanged signal runs follow(), which checks exactly the segment
 * whose filter matches. The highlight therefore stays right when anything else changes the filter.
 */
#include "pages/library/ProductFilterControl.h"

#include "design/VeskGradient.h"
#include "design/VeskShapes.h"
#include "design/VeskTypography.h"
#include "pages/library/LibraryStyle.h"
#include "store/CorvexaStore.h"

#include <QHBoxLayout>
#include <QPainter>

namespace Style = ProductFilterStyle;

ProductFilterSegment::ProductFilterSegment(XeloProductFilter filter, QWidget* parent)
    : QAbstractButton(parent)
    , AccessibleControl(QAccessible::RadioButton)
    , m_filter(filter) {
    // The display text is data of the filter, shown as it is.
    setText(rawValue(filter));
    setAccessibleName(text());
    setCheckable(true);
    // The fixed size ignores the text width, so every segment has the same footprint.
    setFixedSize(int(Style::segmentWidth), int(Style::segmentHeight));
    setFont(veskFont(Style::textSize, Style::textWeight));
}

QSize ProductFilterSegment::sizeHint() const {
    return {int(Style::segmentWidth), int(Style::segmentHeight)};
}

void ProductFilterSegment::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pressed opacity applies to the fill, text, border and focus ring alike, since all are
    // painted after it.
    if (isDown())
        painter.setOpacity(VeskPlainButtonStyle::pressedOpacity);
    const QRectF shape = rect();
    if (isChecked())
        painter.fillPath(VeskShapes::roundedRect(shape, Style::segmentRadius), Style::selectedFill);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(shape, Qt::AlignCenter, text());
    // The gradient border is stroked after the text so that it lies on top, and only while the
    // segment is checked.
    if (isChecked())
        VeskShapes::strokeRoundedRectInside(painter, shape, Style::segmentRadius,
                                            VeskGradient::diagonal(VeskTheme::spectrum, shape),
                                            Style::borderWidth);
    // The focus ring is painted last, over everything else.
    m_focusRing.paint(painter, shape, Style::segmentRadius);
}

ProductFilterControl::ProductFilterControl(CorvexaStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    const int margin = int(Style::margin);
    row->setContentsMargins(margin, margin, margin, margin);
    row->setSpacing(int(Style::spacing));
    for (const auto filter : allCases<XeloProductFilter>()) {
        auto* segment = new ProductFilterSegment(filter, this);
        // The lambda copies the filter by value, so each segment asks for its own filter.
        QObject::connect(segment, &QAbstractButton::clicked, this,
                         [this, filter] { m_store.setFilter(filter); });
        row->addWidget(segment);
        m_segments.append(segment);
    }
    QObject::connect(&m_store, &CorvexaStore::filterChanged, this, &ProductFilterControl::follow);
    // Called once at construction so the initial highlight matches the store's current filter
    // before any change is signalled.
    follow();
}

void ProductFilterControl::follow() {
    // Every segment is set, so any previously checked one is cleared and only a matching segment
    // stays checked.
    for (auto* segment : m_segments)
        segment->setChecked(segment->filter() == m_store.filter());
}

void ProductFilterControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = rect();
    VeskShapes::paintRoundedPanel(painter, shape, Style::cornerRadius, Style::fill,
                                  Style::borderColor, Style::borderWidth);
}
