#pragma once

#include "pages/library/LibraryModels.h"

#include <QWidget>

class QLabel;
class VeskButton;

// What the library shows instead of an empty grid: a violet magnifier, a title, a description
// and one button, centred in at least 360 points of height across the whole width.
class LibraryEmptyState : public QWidget {
    Q_OBJECT

public:
    explicit LibraryEmptyState(QWidget* parent = nullptr);

    void setModel(const LibraryEmptyStateModel& model);
    [[nodiscard]] const LibraryEmptyStateModel& model() const { return m_model; }
    [[nodiscard]] QLabel* titleLabel() const { return m_title; }
    [[nodiscard]] QLabel* descriptionLabel() const { return m_description; }
    [[nodiscard]] VeskButton* button() const { return m_button; }

private:
    LibraryEmptyStateModel m_model;
    QLabel* m_title;
    QLabel* m_description;
    VeskButton* m_button;
};
