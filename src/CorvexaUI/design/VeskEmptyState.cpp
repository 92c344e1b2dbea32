/*
 * Builds the empty-list placeholder as one vertical column of symbol, title and description, held
 * between two equal stretches so the group stays in the middle of whatever height the widget gets.
 * The three children are created here and parented by the layouts, and the header's accessors
 * return these same pointers afterwards.
 */
#include "design/VeskEmptyState.h"

#include "design/VeskComponentStyle.h"
#include "design/VeskSymbolView.h"
#include "design/VeskTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

VeskEmptyState::VeskEmptyState(const QString& title, const QString& systemImage,
                               const QString& description, QWidget* parent)
    : QWidget(parent)
    , m_symbol(
          new VeskSymbolView(systemImage, VeskEmptyStateStyle::symbolSize, VeskTheme::seafoam)) {
    using namespace VeskEmptyStateStyle;
    m_title = veskLabel(title, titleSize, titleWeight);
    // The description uses normal weight in the theme's secondary colour, so it reads as quieter
    // than the title above it.
    m_description = veskLabel(description, descriptionSize, QFont::Normal, VeskTheme::secondary);
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Caps the wrap width, and the stretches on either side of its row share whatever width is
    // left.
    m_description->setMaximumWidth(int(descriptionMaxWidth));

    auto* stack = new QVBoxLayout(this);
    const int outer = int(margin);
    stack->setContentsMargins(outer, outer, outer, outer);
    stack->setSpacing(int(spacing));
    // This stretch and the one after the description split the spare height equally, which keeps
    // the group vertically centred.
    stack->addStretch(1);
    stack->addWidget(m_symbol, 0, Qt::AlignHCenter);
    stack->addWidget(m_title, 0, Qt::AlignHCenter);
    // Centred in a row of its own: a wrapping label aligned inside a column loses its height.
    auto* descriptionRow = new QHBoxLayout;
    descriptionRow->addStretch(1);
    descriptionRow->addWidget(m_description, 1);
    descriptionRow->addStretch(1);
    stack->addLayout(descriptionRow);
    stack->addStretch(1);
}
