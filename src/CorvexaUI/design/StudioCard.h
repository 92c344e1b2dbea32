#pragma once

#include <QWidget>

class QPainter;

// The card surface, in two steps because the border and the accent strip lie over the content:
// paint the background, then the content, then the overlay.
void paintStudioCardBackground(QPainter& painter, const QRectF& rect, bool accented, double radius);
void paintStudioCardOverlay(QPainter& painter, const QRectF& rect, bool accented, double radius);

// A container drawn as a card: gradient fill and tint behind its children, the metal border and
// (when accented) the top accent strip over them. It adds no inner margin; give its layout the
// margins you want. The border and the strip take no clicks.
class StudioCard : public QWidget {
    Q_OBJECT

public:
    explicit StudioCard(bool accented = false, double radius = 12, QWidget* parent = nullptr);

    [[nodiscard]] bool isAccented() const { return m_accented; }
    [[nodiscard]] double radius() const { return m_radius; }
    void setAccented(bool accented);
    void setRadius(double radius);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    class Overlay;

    bool m_accented;
    double m_radius;
    Overlay* m_overlay;
};

// Wraps `content` in a card (the content fills the card) and returns the card.
[[nodiscard]] StudioCard* veskCard(QWidget* content, bool accented, double radius);
