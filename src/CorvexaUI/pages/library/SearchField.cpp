#include "pages/library/SearchField.h"

#include "design/FocusHandoff.h"
#include "design/PlainButton.h"
#include "design/VeskShapes.h"
#include "design/VeskSymbolView.h"
#include "design/VeskTypography.h"
#include "pages/library/LibraryStyle.h"
#include "store/CorvexaStore.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace Style = SearchFieldStyle;

SearchField::SearchField(CorvexaStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_edit(new QLineEdit(this))
    , m_clear(new PlainButton(this))
    , m_focusRing(*m_edit, *this) {
    setFixedHeight(int(Style::height));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_edit->setFrame(false);
    m_edit->setPlaceholderText(tr("Search products"));
    m_edit->setFont(veskFont(Style::textSize, QFont::Normal));
    m_edit->setAccessibleName(tr("Search products"));
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, VeskTheme::text);
    palette.setColor(QPalette::PlaceholderText, Style::placeholderColor);
    palette.setColor(QPalette::Highlight, Style::selection);
    palette.setColor(QPalette::HighlightedText, VeskTheme::text);
    m_edit->setPalette(palette);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);

    auto* clearLabel = new QHBoxLayout(m_clear);
    clearLabel->setContentsMargins(0, 0, 0, 0);
    clearLabel->addWidget(new VeskSymbolView(QStringLiteral("xmark.circle.fill"),
                                             Style::clearSymbolSize, Style::clearSymbolColor));
    m_clear->setAccessibleName(tr("Clear search"));
    // A click clears without taking the focus from the text; Tab still reaches the button.
    m_clear->setFocusPolicy(Qt::TabFocus);
    // Clearing hides the button; the text keeps the focus it had.
    new FocusHandoff({m_clear}, m_edit, this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(Style::sideMargin), 0, int(Style::sideMargin), 0);
    row->setSpacing(int(Style::spacing));
    row->addWidget(new VeskSymbolView(QStringLiteral("magnifyingglass"), Style::symbolSize,
                                      Style::symbolColor),
                   0, Qt::AlignVCenter);
    row->addWidget(m_edit, 1, Qt::AlignVCenter);
    row->addWidget(m_clear, 0, Qt::AlignVCenter);
    setFocusProxy(m_edit);

    // Only the user's own edits go to the store, so the store's answer never loops back.
    QObject::connect(m_edit, &QLineEdit::textEdited, this,
                     [this](const QString& text) { m_store.setSearch(text); });
    QObject::connect(m_clear, &QAbstractButton::clicked, this,
                     [this] { m_store.setSearch(QString()); });
    QObject::connect(&m_store, &CorvexaStore::searchChanged, this, &SearchField::follow);
    follow();
}

void SearchField::follow() {
    const QString& search = m_store.search();
    // Set only when different: an equal text keeps the cursor and selection where they are.
    if (m_edit->text() != search)
        m_edit->setText(search);
    m_clear->setHidden(search.isEmpty());
}

void SearchField::mousePressEvent(QMouseEvent* event) {
    // The whole rounded field, not just the text, puts the cursor in the text.
    m_edit->setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void SearchField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = rect();
    VeskShapes::paintRoundedPanel(painter, shape, Style::cornerRadius, Style::fill,
                                  Style::borderColor, Style::borderWidth);
    m_focusRing.paint(painter, shape, Style::cornerRadius);
}
