#pragma once

#include "shell/OrbitAccent.h"

#include <QWidget>

class CorvexaStore;
class ShrinkingLabel;
class WelcomeSignInCard;

// What the window shows while no account is signed in: the product presented on the left (six
// tenths of the width), the sign-in card on the right.
class WelcomePage : public QWidget {
    Q_OBJECT

public:
    explicit WelcomePage(CorvexaStore& store, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* leftColumn() const { return m_left; }
    [[nodiscard]] QWidget* rightColumn() const { return m_right; }
    [[nodiscard]] ShrinkingLabel* heading() const { return m_heading; }
    [[nodiscard]] WelcomeSignInCard* signInCard() const { return m_card; }
    // Where the orbit is drawn, in this page's coordinates.
    [[nodiscard]] QRectF orbitFrame() const { return m_orbit.frame(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] QWidget* makeLeftColumn();
    [[nodiscard]] QWidget* makeRightColumn(CorvexaStore& store);
    void placeOrbit();

    QWidget* m_left = nullptr;
    QWidget* m_right = nullptr;
    QWidget* m_artworks = nullptr;
    ShrinkingLabel* m_heading = nullptr;
    WelcomeSignInCard* m_card = nullptr;
    OrbitAccent m_orbit;
};
