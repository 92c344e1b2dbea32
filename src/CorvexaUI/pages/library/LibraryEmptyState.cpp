/*
 * Builds the library's empty placeholder once, with blank texts, and fills them later from a
 * model: setModel keeps the model and pushes its title, description and button title into the
 * widgets made in the constructor. Equal stretches above and below centre the column vertically.
 * The symbol, title and button are centred, while the wrapping description spans the full width.
 */
#include "pages/library/LibraryEmptyState.h"

#include "design/VeskButton.h"
#include "design/VeskSymbolView.h"
#include "design/VeskTypography.h"
#include "pages/library/LibraryStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Style = LibraryPageStyle;

LibraryEmptyState::LibraryEmptyState(QWidget* parent)
    : QWidget(parent)
    , m_title(veskLabel(QString(), Style::emptyTitleSize, QFont::DemiBold))
    , m_description(
          veskLabel(QString(), Style::emptyDescriptionSize, QFont::Normal, VeskTheme::secondary))
    , m_button(new VeskButton(QString(), VeskButtonKind::outline, true)) {
    setMinimumHeight(int(Style::emptyMinimumHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignHCenter);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(int(Style::emptySpacing));
    stack->addStretch(1);
    stack->addWidget(new VeskSymbolView(QStringLiteral("magnifyingglass"), Style::emptySymbolSize,
                                        Style::emptySymbolColor),
                     0, Qt::AlignHCenter);
    stack->addWidget(m_title, 0, Qt::AlignHCenter);
    stack->addWidget(m_description);
    stack->addWidget(m_button, 0, Qt::AlignHCenter);
    stack->addStretch(1);
}

void LibraryEmptyState::setModel(const LibraryEmptyStateModel& model) {
    m_model = model;
    m_title->setText(model.title);
    m_description->setText(model.description);
    m_button->setTitle(model.buttonTitle);
}
