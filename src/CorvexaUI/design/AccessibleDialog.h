#pragma once

#include <QString>

class QWidget;

// Makes `panel` read out to assistive tools as a dialog called `title`, with `description`
// as its longer text; calling it again renames it. A screen reader names the dialog as focus
// enters it.
void presentAsDialog(QWidget& panel, const QString& title, const QString& description = {});
