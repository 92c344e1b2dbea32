/*
 * Builds the signed-out page from two columns split by leftColumnShare, and paints an orbit accent
 * behind the left column's artwork group. Each column is a plain widget with its own vertical
 * layout, and resizeEvent positions the two columns by hand. The orbit's frame follows the artwork
 * group: placeOrbit runs after every page resize and whenever the group reports a move or resize,
 * and it repaints only the old and new painted areas. The orbit is drawn in the page's own
 * paintEvent, so both columns paint over it.
 */
#include "shell/WelcomePage.h"

#include "design/BrandLockup.h"
#include "design/ShellStyle.h"
#include "design/ShrinkingLabel.h"
#include "design/VeskTypography.h"
#include "shell/WelcomeArtworkGroup.h"
#include "shell/WelcomeSignInCard.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

using namespace WelcomePageStyle;

namespace {

QSpacerItem* flexibleSpace(double minimum) {
    // The spacer has zero width and an Expanding vertical policy, so it is at least `minimum` high
    // and takes a share of any spare height.
    return new QSpacerItem(0, int(minimum), QSizePolicy::Minimum, QSizePolicy::Expanding);
}

} // namespace

WelcomePage::WelcomePage(CorvexaStore& store, QWidget* parent)
    : QWidget(parent) {
    // makeLeftColumn sets m_artworks, which placeOrbit reads, so it must run before anything can
    // trigger a resize.
    m_left = makeLeftColumn();
    m_right = makeRightColumn(store);
}

QWidget* WelcomePage::makeLeftColumn() {
    auto* column = new QWidget(this);
    auto* artworks = new WelcomeArtworkGroup(column);
    // The group's moves come from the column's layout, which the page does not otherwise hear
    // about; this callback keeps the orbit aligned with the group.
    artworks->onGeometryChanged([this] { placeOrbit(); });
    m_artworks = artworks;
    m_heading =
        new ShrinkingLabel(tr("Your studio. In sync."),
                           veskFont(headingSize, headingWeight, headingTracking), minimumTextScale);
    auto* closing = veskLabel(tr("Create. Connect. Keep playing."), closingSize, closingWeight);

    auto* stack = new QVBoxLayout(column);
    const int margin = int(leftMargin);
    stack->setContentsMargins(margin, margin, margin, margin);
    stack->setSpacing(0);
    stack->addSpacing(int(lockupTopMargin));
    stack->addWidget(new BrandLockup(false), 0, Qt::AlignLeft);
    stack->addSpacing(int(headingTopMargin));
    stack->addWidget(m_heading);
    // Equal flexible spacers above and below the artworks keep them centred between the heading
    // and the closing line.
    stack->addSpacerItem(flexibleSpace(flexibleMinimum));
    stack->addWidget(artworks);
    stack->addSpacerItem(flexibleSpace(flexibleMinimum));
    stack->addWidget(closing, 0, Qt::AlignLeft);
    stack->addSpacing(int(closingBottomMargin));
    return column;
}

QWidget* WelcomePage::makeRightColumn(CorvexaStore& store) {
    auto* column = new QWidget(this);
    m_card = new WelcomeSignInCard(store);
    auto* note =
        veskLabel(QStringLiteral("macOS 12.4+"), systemNoteSize, QFont::Normal, systemNoteColor);
    note->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(int(rightLeadingMargin), int(rightVerticalMargin),
                              int(rightTrailingMargin), int(rightVerticalMargin));
    stack->setSpacing(0);
    stack->addSpacerItem(flexibleSpace(rightFlexibleMinimum));
    stack->addWidget(m_card);
    stack->addSpacerItem(flexibleSpace(rightFlexibleMinimum));
    stack->addWidget(note);
    return column;
}

QSize WelcomePage::sizeHint() const {
    const QSize left = m_left->sizeHint();
    const QSize right = m_right->sizeHint();
    const double share = leftColumnShare;
    // The page must be wide enough that each column gets at least its preferred width after the
    // split. With share 0.6, a left hint of 600 needs 1000 and a right hint of 300 needs 750, so
    // the page asks for 1000.
    const double width = std::max(left.width() / share, right.width() / (1 - share));
    return {int(std::ceil(width)), std::max(left.height(), right.height())};
}

QSize WelcomePage::minimumSizeHint() const {
    const QSize left = m_left->minimumSizeHint();
    const QSize right = m_right->minimumSizeHint();
    const double share = leftColumnShare;
    const double width = std::max(left.width() / share, right.width() / (1 - share));
    return {int(std::ceil(width)), std::max(left.height(), right.height())};
}

// Six tenths to the presentation, the rest to the sign-in card, whatever the width.
void WelcomePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The left width is rounded and the right column takes the remainder, so the two widths always
    // add up to the page's width with no gap.
    const int leftWidth = qRound(width() * leftColumnShare);
    m_left->setGeometry(0, 0, leftWidth, height());
    m_right->setGeometry(leftWidth, 0, width() - leftWidth, height());
    placeOrbit();
}

// The orbit is as wide as the artwork group plus an overhang each side, and a fixed height,
// centred on the group.
void WelcomePage::placeOrbit() {
    // mapTo turns the group's origin into page coordinates, because the group sits inside the left
    // column.
    const QRect group(m_artworks->mapTo(this, QPoint()), m_artworks->size());
    QRectF frame(0, 0, group.width() + 2 * orbitOverhang, orbitHeight);
    frame.moveCenter(QRectF(group).center());
    const QRectF before = m_orbit.paintedRect();
    m_orbit.setFrame(frame, devicePixelRatioF());
    // Repainting the union of the old and new painted areas clears the orbit's former place and
    // draws its new one without repainting the whole page.
    update(before.united(m_orbit.paintedRect()).toAlignedRect());
}

void WelcomePage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_orbit.paint(painter);
}
