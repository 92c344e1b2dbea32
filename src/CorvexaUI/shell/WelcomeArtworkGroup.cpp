/*
 * Lays out three artwork views inside this group's rectangle: one picture on top and two side by
 * side below. The views are children of the host, not of the group. The helpers in the anonymous
 * namespace turn a width into natural heights, and heightForWidth passes those to the layout. Each
 * move or resize of the group reruns placeArtworks, which sets the views' geometry in the host's
 * coordinates (the same coordinates as the group's geometry()) and then calls the registered
 * callback.
 */
#include "shell/WelcomeArtworkGroup.h"

#include "design/PluginArtworkView.h"
#include "design/ShellStyle.h"

#include <algorithm>
#include <cmath>

using namespace WelcomePageStyle;

namespace {

PluginArtworkView* makeArtwork(XeloPluginArtwork artwork, double ratio, QWidget* host) {
    // Always the packaged pictures: the welcome page has no remote addresses to show.
    auto* view = new PluginArtworkView(artwork, PluginArtworkView::Presentation::welcome,
                                       std::nullopt, host);
    view->setAspectRatio(ratio);
    return view;
}

double rowItemWidth(double width) {
    // Two pictures share the width with one spacing between them. The result is clamped at zero,
    // so a width below artworkSpacing gives empty items rather than negative ones.
    return std::max(0.0, (width - artworkSpacing) / 2);
}

double rowHeight(double width) {
    const double item = rowItemWidth(width);
    // Each picture keeps its own ratio (height = width / ratio), so the row is as tall as the
    // taller of the two at the shared item width.
    return std::max(item / qx12Ratio, item / glowmereRatio);
}

double topHeight(double width) {
    // The top picture grows with the width only up to magnatrelMaxWidth; past that its height
    // stays the same.
    return std::min(width, magnatrelMaxWidth) / magnatrelRatio;
}

} // namespace

WelcomeArtworkGroup::WelcomeArtworkGroup(QWidget* host)
    : QWidget(host)
    , m_top(makeArtwork(XeloPluginArtwork::magnatrel, magnatrelRatio, host))
    , m_left(makeArtwork(XeloPluginArtwork::qx12, qx12Ratio, host))
    , m_right(makeArtwork(XeloPluginArtwork::glowmere, glowmereRatio, host)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The group is only a placeholder in the layout, so presses on its area reach whatever lies
    // under it in the host.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WelcomeArtworkGroup::onGeometryChanged(std::function<void()> callback) {
    m_geometryChanged = std::move(callback);
}

double WelcomeArtworkGroup::naturalHeight(double width) {
    return topHeight(width) + artworkSpacing + rowHeight(width);
}

QSize WelcomeArtworkGroup::sizeHint() const {
    // The preferred width is the top picture's largest width, with the height that width needs.
    return {int(magnatrelMaxWidth), heightForWidth(int(magnatrelMaxWidth))};
}

QSize WelcomeArtworkGroup::minimumSizeHint() const {
    // A zero minimum lets the layout squeeze the group as far as it likes; placeArtworks then
    // scales the pictures down to fit.
    return {0, 0};
}

bool WelcomeArtworkGroup::hasHeightForWidth() const {
    return true;
}

// As high as the pictures need, and never lower than the orbit behind them.
int WelcomeArtworkGroup::heightForWidth(int width) const {
    // ceil rounds the fractional height up, so truncating to int never cuts off the bottom of the
    // pictures.
    return int(std::ceil(std::max(orbitHeight, naturalHeight(width))));
}

void WelcomeArtworkGroup::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    placeArtworks();
}

void WelcomeArtworkGroup::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeArtworks();
}

void WelcomeArtworkGroup::placeArtworks() {
    const QRectF area = geometry();
    const double pictures = topHeight(area.width()) + rowHeight(area.width());
    const double room = area.height() - artworkSpacing;
    // All the pictures shrink by one factor when their total height exceeds the room left after
    // the spacing, which is not scaled. For example, pictures 300 high in a group 250 high with
    // spacing 10 leave room 240, so scale is 0.8. The pictures > 0 test avoids dividing by zero.
    const double scale = pictures > room && pictures > 0 ? std::max(0.0, room / pictures) : 1.0;

    const double topWidth = std::min(area.width(), magnatrelMaxWidth) * scale;
    const double item = rowItemWidth(area.width()) * scale;
    const double row = rowHeight(area.width()) * scale;
    const double stack = topWidth / magnatrelRatio + artworkSpacing + row;
    // The stack is centred vertically: the spare height is split evenly above and below it.
    const double top = area.top() + (area.height() - stack) / 2;
    const double rowTop = top + topWidth / magnatrelRatio + artworkSpacing;
    // The two row items sit on either side of the centre line, each half a spacing away from it.
    const double rowLeft = area.center().x() - item - artworkSpacing / 2;

    const auto place = [](PluginArtworkView* view, QRectF rect) {
        view->setGeometry(rect.toRect());
    };
    place(m_top, {area.center().x() - topWidth / 2, top, topWidth, topWidth / magnatrelRatio});
    const double leftHeight = item / qx12Ratio;
    const double rightHeight = item / glowmereRatio;
    // Each lower picture is centred vertically in the row, so the shorter one gets equal space
    // above and below.
    place(m_left, {rowLeft, rowTop + (row - leftHeight) / 2, item, leftHeight});
    place(m_right,
          {rowLeft + item + artworkSpacing, rowTop + (row - rightHeight) / 2, item, rightHeight});
    // The callback runs only after all three views are placed, so a listener reads the final
    // geometry.
    if (m_geometryChanged)
        m_geometryChanged();
}
