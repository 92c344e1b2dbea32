/*
 * Draws a card in two layers around its children. The card paints the gradient fill and tint
 * beneath them. A child Overlay, kept card-sized and raised above every other child, paints the
 * metal border and, when accented, the top strip. Both layers call free functions that take the
 * accent and radius, so other painters can draw the same surface.
 */
#include "design/StudioCard.h"

#include "design/VeskComponentStyle.h"
#include "design/VeskGradient.h"
#include "design/VeskShapes.h"

#include <QChildEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Plain cards get the same faint tint at both ends; accented ones get a stronger blue start and
// magenta end. The middle is clear either way.
std::array<VeskTheme::GradientStop, 3> tintStops(bool accented) {
    using namespace StudioCardStyle;
    const double blueOpacity = accented ? accentedBlueOpacity : plainTintOpacity;
    const double magentaOpacity = accented ? accentedMagentaOpacity : plainTintOpacity;
    return {{
        {0.0, VeskGradient::withOpacity(VeskTheme::blue, blueOpacity)},
        {0.5, VeskTheme::clear},
        {1.0, VeskGradient::withOpacity(VeskTheme::magenta, magentaOpacity)},
    }};
}

} // namespace

void paintStudioCardBackground(QPainter& painter, const QRectF& rect, bool accented,
                               double radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = VeskShapes::roundedRect(rect, radius);
    painter.fillPath(shape, VeskGradient::diagonal(VeskTheme::card, rect));
    painter.fillPath(shape, VeskGradient::diagonal(tintStops(accented), rect));
    painter.restore();
}

void paintStudioCardOverlay(QPainter& painter, const QRectF& rect, bool accented, double radius) {
    using namespace StudioCardStyle;
    VeskShapes::strokeRoundedRectInside(
        painter, rect, radius, VeskGradient::diagonal(VeskTheme::metal, rect), borderWidth);
    if (!accented)
        return;
    // The strip is inset by the radius at each side, so it runs only along the straight part of
    // the top edge; a card narrower than twice the radius gets none.
    const QRectF strip(rect.left() + radius, rect.top(), rect.width() - 2 * radius, stripHeight);
    if (strip.width() > 0)
        painter.fillRect(strip, VeskGradient::horizontal(StudioCardStyle::strip, strip));
}

// Paints the border and strip above the card's children without taking their clicks.
class StudioCard::Overlay : public QWidget {
public:
    explicit Overlay(StudioCard* card)
        : QWidget(card)
        , m_card(card) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintStudioCardOverlay(painter, rect(), m_card->isAccented(), m_card->radius());
    }

private:
    StudioCard* m_card;
};

StudioCard::StudioCard(bool accented, double radius, QWidget* parent)
    : QWidget(parent)
    , m_accented(accented)
    , m_radius(radius)
    , m_overlay(nullptr) {
    // m_overlay is still null while Overlay's constructor makes it a child of the card, which is
    // why childEvent checks for null.
    m_overlay = new Overlay(this);
}

void StudioCard::setAccented(bool accented) {
    m_accented = accented;
    update();
    // Both layers read the accent, so both repaint.
    m_overlay->update();
}

void StudioCard::setRadius(double radius) {
    m_radius = radius;
    update();
    m_overlay->update();
}

void StudioCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintStudioCardBackground(painter, rect(), m_accented, m_radius);
}

void StudioCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the overlay covering the whole card after each resize.
    m_overlay->setGeometry(rect());
    m_overlay->raise();
}

void StudioCard::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    // Every newly added child goes on top; put the overlay back above it.
    if (event->added() && m_overlay && event->child() != m_overlay)
        m_overlay->raise();
}

// The card is made without a parent; adding `content` to its layout moves the content into the
// card.
StudioCard* veskCard(QWidget* content, bool accented, double radius) {
    auto* card = new StudioCard(accented, radius);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
    return card;
}
