/*
 * Shows a news story's picture, choosing one of two paths in the constructor. With an image
 * address it starts a remote load and repaints when the image arrives; without one it warms the
 * packaged concept image for the story's artwork kind. Painting follows the same choice: the
 * remote image is scaled to cover the widget, or the local path draws a concept region or, for a
 * generic story, a card gradient with the mark.
 */
#include "design/NewsArtworkView.h"

#include "design/ArtworkStyle.h"
#include "design/ConceptArtwork.h"
#include "design/CorvexaMark.h"
#include "design/RemoteImage.h"
#include "design/VeskGradient.h"
#include "design/VeskResources.h"

#include <QPainter>

NewsArtworkView::NewsArtworkView(const XeloNewsArticle& article, QWidget* parent)
    : QWidget(parent)
    , m_artwork(article.artwork)
    , m_hasImageURL(article.imageURL.has_value()) {
    // Prefetched only when there is no address, since only then is the local art ever painted.
    if (const auto local = region(m_artwork); local && !m_hasImageURL)
        VeskResources::shared().prefetch(local->imageName());
    if (article.imageURL) {
        m_remote = new RemoteImage(this);
        connect(m_remote, &RemoteImage::loaded, this, qOverload<>(&QWidget::update));
        m_remote->load(*article.imageURL);
    }
}

std::optional<ConceptArtworkRegion> NewsArtworkView::region(XeloPluginArtwork artwork) {
    switch (artwork) {
    case XeloPluginArtwork::magnatrel:
        return ConceptArtworkRegion::studio();
    case XeloPluginArtwork::qx12:
        return ConceptArtworkRegion::meter();
    case XeloPluginArtwork::glowmere:
    case XeloPluginArtwork::bramblekit:
        return ConceptArtworkRegion::drums();
    case XeloPluginArtwork::generic:
        break;
    }
    return std::nullopt;
}

bool NewsArtworkView::showsRemoteImage() const {
    return m_remote && !m_remote->image().isNull();
}

void NewsArtworkView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setClipRect(rect());
    if (!m_hasImageURL) {
        paintLocal(painter);
        return;
    }
    // While the remote image is still missing or failed to load, nothing is drawn, not even the
    // local art.
    if (!showsRemoteImage())
        return;
    const QImage image = m_remote->image();
    // Expanding scale covers the whole widget: a 400x200 image in a 300x300 view becomes 600x300,
    // centred, so 150 points on each side fall outside the clip.
    QRectF filled(QPointF(), QSizeF(image.size()).scaled(size(), Qt::KeepAspectRatioByExpanding));
    filled.moveCenter(QRectF(rect()).center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(filled, image);
}

void NewsArtworkView::paintLocal(QPainter& painter) const {
    const QRectF bounds = rect();
    if (const auto studioRegion = region(m_artwork)) {
        paintConceptRegion(painter, bounds, *studioRegion,
                           VeskResources::shared().image(studioRegion->imageName()));
        return;
    }
    painter.fillRect(bounds, VeskGradient::diagonal(VeskTheme::card, bounds));
    const double side = ArtworkStyle::genericNewsMarkSize;
    QRectF mark(0, 0, side, side);
    mark.moveCenter(bounds.center());
    paintCorvexaMark(painter, mark);
}
