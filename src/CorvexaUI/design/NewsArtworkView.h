#pragma once

#include "design/ConceptArtworkRegion.h"
#include "store/Models.h"

#include <QWidget>
#include <optional>

class RemoteImage;

// A story's picture, filling the widget: the remote picture cropped to fill (nothing while it
// loads or when it fails); without an address a studio crop of the packaged concept art chosen
// by the story's artwork kind, or for a generic story a card with the mark.
class NewsArtworkView : public QWidget {
    Q_OBJECT

public:
    explicit NewsArtworkView(const XeloNewsArticle& article, QWidget* parent = nullptr);

    // The studio region shown for an artwork kind; none for generic.
    [[nodiscard]] static std::optional<ConceptArtworkRegion> region(XeloPluginArtwork artwork);
    [[nodiscard]] bool showsRemoteImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintLocal(QPainter& painter) const;

    XeloPluginArtwork m_artwork;
    bool m_hasImageURL;
    RemoteImage* m_remote = nullptr;
};
