/*
 * Builds an overview section heading from a painted capsule bar and a text block in one horizontal
 * row. The title accessors pass straight through to that text block, so the bar is fixed once
 * built.
 */
#include "pages/overview/OverviewHeading.h"

#include "design/VeskShapes.h"
#include "design/VeskTextBlock.h"
#include "design/VeskTypography.h"
#include "pages/overview/OverviewStyle.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {
// Draws only the coloured capsule, at a fixed size taken from the style constants, so the layout
// never stretches it.
class HeadingBar : public QWidget {
public:
    HeadingBar(const QColor& color, QWidget* parent)
        : QWidget(parent)
        , m_color(color) {
        setFixedSize(int(OverviewStyle::headingBarWidth), int(OverviewStyle::headingBarHeight));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(VeskShapes::capsule(rect()), m_color);
    }

private:
    QColor m_color;
};
} // namespace

OverviewHeading::OverviewHeading(const QString& title, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_title(new VeskTextBlock(title, veskFont(OverviewStyle::headingSize, QFont::DemiBold))) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(OverviewStyle::headingSpacing));
    row->addWidget(new HeadingBar(color, this), 0, Qt::AlignVCenter);
    // Stretch 1 hands the title all the spare width beside the fixed bar.
    row->addWidget(m_title, 1, Qt::AlignVCenter);
}

QString OverviewHeading::title() const {
    return m_title->text();
}

void OverviewHeading::setTitle(const QString& title) {
    m_title->setText(title);
}
