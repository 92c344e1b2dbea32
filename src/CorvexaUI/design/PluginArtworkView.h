#pragma once

#include "design/ConceptArtworkRegion.h"
#include "store/Models.h"

#include <QUrl>
#include <QWidget>
#include <optional>

class RemoteImage;

// A product's picture. With an address, the remote picture fitted inside the frame (aspect
// kept); while it loads, when it fails, or without an address, the stand-in: for a generic
// product a card with the mark, for the others a crop of the packaged concept art chosen by
// where it is shown. Clipped to a 5-point rounded rectangle and casting a soft shadow (drawn
// outside the widget, over its parent). No size of its own: give it a frame, or an aspect
// ratio that the picture is fitted to inside the widget.
class PluginArtworkView : public QWidget {
    Q_OBJECT

public:
    enum class Presentation { library, welcome, installation };

    PluginArtworkView(XeloPluginArtwork artwork, Presentation presentation,
                      std::optional<QUrl> imageURL = std::nullopt, QWidget* parent = nullptr);

    [[nodiscard]] XeloPluginArtwork artwork() const { return m_artwork; }
    [[nodiscard]] Presentation presentation() const { return m_presentation; }
    [[nodiscard]] std::optional<QUrl> imageURL() const { return m_imageURL; }
    // The concept region the stand-in shows for this artwork and presentation.
    [[nodiscard]] ConceptArtworkRegion fallbackRegion() const;
    // Whether the remote picture has arrived and is shown.
    [[nodiscard]] bool showsRemoteImage() const;

    // Fits the picture to width ÷ height = `ratio` inside the widget (none: fill the widget),
    // and makes the widget's height follow its width in layouts.
    void setAspectRatio(std::optional<double> ratio);
    [[nodiscard]] std::optional<double> aspectRatio() const { return m_aspectRatio; }

    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QRectF frameRect() const;
    void paintFallback(QPainter& painter, const QRectF& frame) const;
    void paintRemote(QPainter& painter, const QRectF& frame) const;

    XeloPluginArtwork m_artwork;
    Presentation m_presentation;
    std::optional<QUrl> m_imageURL;
    std::optional<double> m_aspectRatio;
    RemoteImage* m_remote = nullptr;
};
