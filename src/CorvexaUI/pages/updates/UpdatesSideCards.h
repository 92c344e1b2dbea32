#pragma once

#include "design/StudioCard.h"
#include "store/Models.h"

#include <QList>

class CorvexaStore;
class QLabel;
class QVBoxLayout;
class VeskLink;

// What is new in the latest version of the store's selected product, one row per note with a
// coloured dot, and a link that opens the full release notes in the detail sheet.
class ReleaseNotesCard : public StudioCard {
    Q_OBJECT

public:
    explicit ReleaseNotesCard(CorvexaStore& store, QWidget* parent = nullptr);

    [[nodiscard]] QLabel* titleLabel() const { return m_title; }
    [[nodiscard]] VeskLink* link() const { return m_link; }
    [[nodiscard]] QList<QWidget*> noteRows() const { return m_rows; }

private:
    void refresh();
    void rebuildNotes(const QList<XeloReleaseNote>& notes);

    CorvexaStore& m_store;
    QVBoxLayout* m_column;
    QLabel* m_title;
    QList<XeloReleaseNote> m_notes;
    QList<QWidget*> m_rows;
    VeskLink* m_link;
};

// Three fixed, numbered steps that tell how to finish an installation.
class InstallationGuideCard : public StudioCard {
    Q_OBJECT

public:
    explicit InstallationGuideCard(QWidget* parent = nullptr);
};
