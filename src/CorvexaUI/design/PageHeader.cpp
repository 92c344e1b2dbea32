/*
 * Builds a page's opening row as a new parentless widget for the caller to place: the title block,
 * a stretch, then the account actions pushed to the trailing edge.
 */
#include "design/PageHeader.h"

#include "design/PageAccountActions.h"
#include "design/SectionHeader.h"

#include <QHBoxLayout>

QWidget* pageHeader(CorvexaStore& store, const QString& title, const QString& subtitle,
                    double spacing) {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(spacing));
    row->addWidget(new SectionHeader(title, subtitle), 0, Qt::AlignTop);
    row->addStretch(1);
    row->addWidget(new PageAccountActions(store), 0, Qt::AlignTop);
    return header;
}
