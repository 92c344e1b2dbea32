#pragma once

#include <QWidget>
#include <functional>

class PluginArtworkView;

// The three welcome artworks: `magnatrel` on top, `qx12` and `glowmere` side by side below,
// centred in the group and scaled down together when the group is too low for them. The
// pictures are the group's siblings, so their shadows may reach past the group's edges.
class WelcomeArtworkGroup : public QWidget {
    Q_OBJECT

public:
    // The pictures are made children of `host`, which must also hold the group.
    explicit WelcomeArtworkGroup(QWidget* host);

    [[nodiscard]] PluginArtworkView* top() const { return m_top; }
    [[nodiscard]] PluginArtworkView* left() const { return m_left; }
    [[nodiscard]] PluginArtworkView* right() const { return m_right; }
    // Called whenever the group moves or changes size.
    void onGeometryChanged(std::function<void()> callback);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The pictures' height at `width`, before any scaling down.
    [[nodiscard]] static double naturalHeight(double width);
    void placeArtworks();

    PluginArtworkView* m_top;
    PluginArtworkView* m_left;
    PluginArtworkView* m_right;
    std::function<void()> m_geometryChanged;
};
