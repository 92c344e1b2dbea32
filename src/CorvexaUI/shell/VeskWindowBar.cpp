/*
 * Draws the window's own title bar with its round close, minimize and zoom controls, and lets the
 * bar drag the window. The constructor builds one row: the three controls plus any menu buttons
 * that addMenu appends to the same leading layout, then a stretch, then the sign-in status pair.
 * The divider is not in the layout; resizeEvent places it along the bottom edge by hand. Each
 * isSignedInChanged signal from the store reruns showConnection. A left press first asks the
 * window system to move the window; only when it declines does the bar keep a Drag and move the
 * window itself on each mouse move until release.
 */
#include "shell/VeskWindowBar.h"

#include "design/FineDivider.h"
#include "design/VeskGradient.h"
#include "design/VeskSymbolView.h"
#include "design/VeskTheme.h"
#include "design/VeskTypography.h"
#include "design/WindowChromeStyle.h"
#include "shell/WindowMenuButton.h"
#include "store/CorvexaStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace Style = WindowChromeStyle;

WindowButton::WindowButton(const QColor& color, const QString& accessibleName, QWidget* parent)
    : QAbstractButton(parent)
    , m_color(color) {
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setCursor(Qt::ArrowCursor);
    // Like the desktop's own window controls they answer the pointer only.
    setFocusPolicy(Qt::NoFocus);
    // The size is fixed to the style's square so the layout can never stretch the circle that
    // paintEvent draws into rect() into an ellipse.
    setFixedSize(sizeHint());
}

QSize WindowButton::sizeHint() const {
    return {Style::windowButtonSize, Style::windowButtonSize};
}

void WindowButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // While pressed, the circle is drawn with darker(125), which divides the colour's brightness
    // by 1.25; this is the control's only visual sign of a press.
    painter.setBrush(isDown() ? m_color.darker(125) : m_color);
    painter.drawEllipse(QRectF(rect()));
}

namespace {
// Qt's stylesheet colour syntax takes red, green and blue as 0 to 255 and alpha as a fraction, so
// alphaF is used; a half-transparent colour comes out as rgba(r, g, b, 0.5).
QString cssColor(const QColor& color) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF());
}

// The drop-down list in the window's dark colours rather than the desktop's.
void styleMenu(QMenu* menu) {
    menu->setFont(veskFont(Style::menuTextSize, QFont::Normal));
    // QString::arg replaces every occurrence of the lowest-numbered marker still left. So %2 gives
    // both the border and the separator colour, and the single padding value fills each %4: the
    // panel, the items, their corner radius and the separator margin.
    menu->setStyleSheet(
        QStringLiteral("QMenu { background: %1; border: 1px solid %2; border-radius: %3px;"
                       " padding: %4px; color: %5; }"
                       "QMenu::item { padding: %4px 18px; border-radius: %4px; }"
                       "QMenu::item:selected { background: %6; }"
                       "QMenu::item:disabled { color: %7; }"
                       "QMenu::separator { height: 1px; background: %2; margin: %4px 4px; }")
            .arg(cssColor(Style::menuFill), cssColor(Style::menuBorder))
            .arg(Style::menuRadius)
            .arg(Style::menuItemPadding)
            .arg(cssColor(Style::menuText), cssColor(Style::menuHighlight),
                 cssColor(Style::menuDisabledText)));
}
} // namespace

VeskWindowBar::VeskWindowBar(CorvexaStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_leading(new QHBoxLayout)
    , m_statusSymbol(new VeskSymbolView(QString(), Style::statusSymbolSize))
    , m_divider(new FineDivider(this))
    , m_statusText(
          veskLabel(QString(), Style::statusTextSize, QFont::Normal, VeskTheme::secondary)) {
    setFixedHeight(Style::barHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Style::barSideInset, 0, Style::barSideInset, 0);
    row->setSpacing(0);

    m_leading->setSpacing(Style::windowButtonSpacing);
    auto* close = new WindowButton(Style::closeButton, tr("Close window"), this);
    auto* minimize = new WindowButton(Style::minimizeButton, tr("Minimize window"), this);
    auto* zoom = new WindowButton(Style::zoomButton, tr("Zoom window"), this);
    // window() is the top-level widget that holds the bar, so these handlers act on the whole
    // window, not on the bar.
    QObject::connect(close, &QAbstractButton::clicked, this, [this] { window()->close(); });
    QObject::connect(minimize, &QAbstractButton::clicked, this,
                     [this] { window()->showMinimized(); });
    // Zoom toggles: a maximized window goes back to its normal geometry, and any other window is
    // maximized.
    QObject::connect(zoom, &QAbstractButton::clicked, this, [this] {
        window()->isMaximized() ? window()->showNormal() : window()->showMaximized();
    });
    for (auto* button : {close, minimize, zoom})
        m_leading->addWidget(button);
    row->addLayout(m_leading);
    // The stretch pushes the status pair to the right edge. The product name is not in this row;
    // paintEvent draws it centred over the whole bar.
    row->addStretch();

    auto* status = new QHBoxLayout;
    status->setSpacing(Style::statusSpacing);
    status->addWidget(m_statusSymbol);
    status->addWidget(m_statusText);
    row->addLayout(status);

    // Presses on the divider's strip pass through to the bar, so that strip drags the window like
    // the rest of the bar.
    m_divider->setAttribute(Qt::WA_TransparentForMouseEvents);
    QObject::connect(&m_store, &CorvexaStore::isSignedInChanged, this,
                     &VeskWindowBar::showConnection);
    // Called once directly so the status is correct before the store sends its first change
    // signal.
    showConnection();
}

QAbstractButton* VeskWindowBar::addMenu(const QString& title, QMenu* menu) {
    styleMenu(menu);
    auto* button = new WindowMenuButton(title, menu, this);
    // Each call appends, so menus follow the three controls in the order they are added. Before
    // each button goes an extra spacing of menuButtonGap minus windowButtonSpacing, the row's own
    // spacing.
    m_leading->addSpacing(Style::menuButtonGap - Style::windowButtonSpacing);
    m_leading->addWidget(button);
    return button;
}

void VeskWindowBar::showConnection() {
    const bool signedIn = m_store.isSignedIn();
    // There are only two states: signed in shows the cloud symbol in cyan, and otherwise the
    // shield appears in the secondary colour, each with its own text.
    m_statusSymbol->setSymbolName(signedIn ? QStringLiteral("icloud")
                                           : QStringLiteral("lock.shield"));
    m_statusSymbol->setColor(signedIn ? VeskTheme::cyan : VeskTheme::secondary);
    m_statusText->setText(signedIn ? tr("Connected") : tr("Secure sign-in"));
}

void VeskWindowBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The gradient and the centred name are painted first; the child widgets in the row then draw
    // on top of them.
    painter.fillRect(rect(), VeskGradient::vertical(Style::barFill, rect()));
    painter.setFont(veskFont(Style::titleSize, QFont::Medium));
    painter.setPen(VeskTheme::text);
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Corvexa"));
}

void VeskWindowBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int dividerHeight = m_divider->sizeHint().height();
    // The divider spans the full width at its own preferred height on the bottom edge. It must be
    // repositioned on every resize because no layout manages it.
    m_divider->setGeometry(0, height() - dividerHeight, width(), dividerHeight);
}

void VeskWindowBar::mousePressEvent(QMouseEvent* event) {
    // Only the left button moves the window; any other button gets QWidget's default handling.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    auto* handle = window()->windowHandle();
    // startSystemMove hands the drag to the window system and returns false where that is not
    // supported. On success no Drag is kept, so later move events do nothing here.
    if (handle && handle->startSystemMove())
        return;
    // A window system that cannot move the window for us: follow the pointer here.
    m_drag = Drag{event->globalPosition().toPoint(), window()->pos()};
}

void VeskWindowBar::mouseMoveEvent(QMouseEvent* event) {
    // The new position is the window's position at the press plus the pointer's travel since then.
    // Global coordinates are used because the bar moves along with the window.
    if (m_drag)
        window()->move(m_drag->windowPosition + event->globalPosition().toPoint() -
                       m_drag->pressed);
}

void VeskWindowBar::mouseReleaseEvent(QMouseEvent*) {
    // Ends a drag the bar was following itself; this does nothing when no such drag is running.
    m_drag.reset();
}
