/*
 * Stacks the optional eyebrow, the title and the subtitle in a margin-less vertical layout, with
 * sizes, weights and spacing from SectionHeaderStyle.
 */
#include "design/SectionHeader.h"

#include "design/VeskComponentStyle.h"
#include "design/VeskTypography.h"

#include <QLabel>
#include <QVBoxLayout>

SectionHeader::SectionHeader(const QString& title, const QString& subtitle,
                             std::optional<QString> eyebrow, QWidget* parent)
    : QWidget(parent) {
    using namespace SectionHeaderStyle;
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(int(spacing));
    if (eyebrow) {
        m_eyebrow = veskLabel(*eyebrow, eyebrowSize, eyebrowWeight, VeskTheme::secondary);
        // The font is set again so that the eyebrow's tracking applies; veskLabel is not given it.
        m_eyebrow->setFont(veskFont(eyebrowSize, eyebrowWeight, eyebrowTracking));
        stack->addWidget(m_eyebrow);
        // An extra gap below the eyebrow, added on top of the layout spacing.
        stack->addSpacing(int(eyebrowBottomMargin));
    }
    m_title = veskLabel(title, titleSize, titleWeight);
    m_subtitle = veskLabel(subtitle, subtitleSize, subtitleWeight, VeskTheme::secondary);
    stack->addWidget(m_title);
    stack->addWidget(m_subtitle);
}
