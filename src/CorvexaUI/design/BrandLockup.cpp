/*
 * Lays out the product mark beside a two-line column of product and maker names, with every size
 * taken from BrandLockupStyle's compact or regular set.
 */
#include "design/BrandLockup.h"

#include "design/CorvexaMark.h"
#include "design/VeskComponentStyle.h"
#include "design/VeskTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

BrandLockup::BrandLockup(bool compact, QWidget* parent)
    : QWidget(parent)
    , m_compact(compact) {
    using namespace BrandLockupStyle;
    const Size& size = compact ? BrandLockupStyle::compact : regular;
    m_name = veskLabel(tr("Corvexa"), size.nameSize, nameWeight, VeskTheme::text);
    // Sets the font again to add the wider tracking; the size and weight repeat the ones passed to
    // veskLabel().
    m_name->setFont(veskFont(size.nameSize, nameWeight, VeskTheme::largeTracking));
    m_maker = veskLabel(tr("Quandrel"), size.makerSize, makerWeight, VeskTheme::secondary);
    m_maker->setFont(veskFont(size.makerSize, makerWeight, VeskTheme::regularTracking));

    auto* names = new QVBoxLayout;
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(int(textSpacing));
    names->addWidget(m_name);
    names->addWidget(m_maker);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // int() drops any fractional part of the style's spacing.
    row->setSpacing(int(spacing));
    row->addWidget(new CorvexaMark(size.markSize), 0, Qt::AlignVCenter);
    row->addLayout(names);
    // Centres the name column against the mark when the two differ in height.
    row->setAlignment(names, Qt::AlignVCenter);
    setAccessibleName(tr("Corvexa"));
}
