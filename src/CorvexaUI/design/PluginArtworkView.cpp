/*
 * Shows a plugin's artwork with a drop shadow, inside a frame that can keep an aspect ratio. With
 * an image address the view loads the remote picture and repaints when it arrives; until then, or
 * when it fails, it paints a fallback: a concept art region chosen by presentation and artwork
 * kind, or for generic artwork a card gradient under a faded mark. Setting a ratio turns on
 * height-for-width layout and centres a frame of that shape in the widget, and both paths clip to
 * rounded corners.
 */
#include "design/PluginArtworkView.h"

#include "design/ArtworkStyle.h"
#include "design/ConceptArtwork.h"
#include "design/CorvexaMark.h"
#include "design/RemoteImage.h"
#include "design/VeskGradient.h"
#include "design/VeskResources.h"
#include "design/VeskShapes.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>

namespace {

// Places a rect of `size` with its centre on `within`'s centre; it may overflow `within`.
QRectF centred(QSizeF size, const QRectF& within) {
    QRectF rect(QPointF(), size);
    rect.moveCenter(within.center());
    return rect;
}

void addShadow(QWidget* widget) {
    const auto& shadow = ArtworkStyle::pluginShadow;
    auto* effect = new QGraphicsDropShadowEffect(widget);
    effect->setColor(shadow.color);
    // The style radius is turned into Qt's blur radius by the shared factor.
    effect->setBlurRadius(shadow.radius * veskShadowBlurPerRadius);
    effect->setOffset(shadow.offset);
    widget->setGraphicsEffect(effect);
}

} // namespace

PluginArtworkView::PluginArtworkView(XeloPluginArtwork artwork, Presentation presentation,
                                     std::optional<QUrl> imageURL, QWidget* parent)
    : QWidget(parent)
    , m_artwork(artwork)
    , m_presentation(presentation)
    , m_imageURL(std::move(imageURL)) {
    addShadow(this);
    // The stand-in shows at least until a remote picture arrives.
    if (m_artwork != XeloPluginArtwork::generic)
        VeskResources::shared().prefetch(fallbackRegion().imageName());
    if (m_imageURL) {
        m_remote = new RemoteImage(this);
        connect(m_remote, &RemoteImage::loaded, this, qOverload<>(&QWidget::update));
        m_remote->load(*m_imageURL);
    }
}

ConceptArtworkRegion PluginArtworkView::fallbackRegion() const {
    // Library has no case of its own and gets the product region below.
    switch (m_presentation) {
    case Presentation::welcome:
        return ConceptArtworkRegion::welcome(m_artwork);
    case Presentation::installation:
        return ConceptArtworkRegion::installation(m_artwork);
    case Presentation::library:
        break;
    }
    return ConceptArtworkRegion::product(m_artwork);
}

bool PluginArtworkView::showsRemoteImage() const {
    return m_remote && !m_remote->image().isNull();
}

void PluginArtworkView::setAspectRatio(std::optional<double> ratio) {
    // Zero, negative and absent ratios all clear it, so heightForWidth never divides by zero.
    m_aspectRatio = ratio && *ratio > 0 ? ratio : std::nullopt;
    // updateGeometry makes the layout ask hasHeightForWidth and heightForWidth again.
    updateGeometry();
    update();
}

bool PluginArtworkView::hasHeightForWidth() const {
    return m_aspectRatio.has_value();
}

int PluginArtworkView::heightForWidth(int width) const {
    // For a ratio of 2 a width of 301 gives qRound(150.5) = 151; -1 tells the layout there is no
    // preferred height.
    return m_aspectRatio ? qRound(width / *m_aspectRatio) : -1;
}

QRectF PluginArtworkView::frameRect() const {
    const QRectF bounds = rect();
    if (!m_aspectRatio)
        return bounds;
    // The largest ratio-shaped rect inside the widget: ratio 2 in 300x200 gives 300x150, centred
    // with 25 points above and below.
    return centred(QSizeF(*m_aspectRatio, 1).scaled(bounds.size(), Qt::KeepAspectRatio), bounds);
}

void PluginArtworkView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = frameRect();
    if (showsRemoteImage())
        paintRemote(painter, frame);
    else
        paintFallback(painter, frame);
}

void PluginArtworkView::paintRemote(QPainter& painter, const QRectF& frame) const {
    const QImage image = m_remote->image();
    // Fitted, not covering: the remote image keeps its own shape inside the frame, and the rounded
    // clip follows the fitted rect, not the frame.
    const QRectF fitted =
        centred(QSizeF(image.size()).scaled(frame.size(), Qt::KeepAspectRatio), frame);
    painter.setClipPath(VeskShapes::roundedRect(fitted, ArtworkStyle::pluginClipRadius));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(fitted, image);
}

void PluginArtworkView::paintFallback(QPainter& painter, const QRectF& frame) const {
    using namespace ArtworkStyle;
    // The clip rounds the concept art too; the generic card then fills its own rounded shape with
    // genericCardRadius.
    painter.setClipPath(VeskShapes::roundedRect(frame, pluginClipRadius));
    if (m_artwork != XeloPluginArtwork::generic) {
        const ConceptArtworkRegion region = fallbackRegion();
        paintConceptRegion(painter, frame, region,
                           VeskResources::shared().image(region.imageName()));
        return;
    }
    painter.fillPath(VeskShapes::roundedRect(frame, genericCardRadius),
                     VeskGradient::diagonal(VeskTheme::card, frame));
    // Set after the card fill, so only the mark is faded.
    painter.setOpacity(genericPluginMarkOpacity);
    paintCorvexaMark(painter, centred({genericPluginMarkSize, genericPluginMarkSize}, frame));
}
