#pragma once

#include "store/Models.h"

#include <QList>
#include <QWidget>

class CorvexaStore;
class InstallationCard;
class LiveText;
class QueueRow;
class QVBoxLayout;
class ReleaseNotesCard;
class SpectrumToggle;
class VeskEmptyState;

// The download line under the page's columns: "Name · D MB of M MB" while the installer
// arrives, "Name · M MB downloaded" once it has.
[[nodiscard]] QString downloadLabel(const CorvexaProduct& product, double progress);

// The updates page: the installation card of the selected product with the queue of other
// products that wait for an update, the release notes and the installation guide beside them,
// and the line that tells how much of the installer has arrived. With no product, an empty
// state. The columns are built once, the first time there is a product to show.
class UpdatesPage : public QWidget {
    Q_OBJECT

public:
    explicit UpdatesPage(CorvexaStore& store, QWidget* parent = nullptr);

    // Null until the account owns a product.
    [[nodiscard]] InstallationCard* installationCard() const { return m_card; }
    [[nodiscard]] ReleaseNotesCard* releaseNotesCard() const { return m_releaseNotes; }
    [[nodiscard]] QList<QueueRow*> queueRows() const { return m_queueRows; }
    [[nodiscard]] LiveText* downloadLine() const { return m_downloadLine; }
    [[nodiscard]] SpectrumToggle* notifySwitch() const { return m_notify; }
    [[nodiscard]] VeskEmptyState* emptyState() const { return m_empty; }
    [[nodiscard]] bool showsEmptyState() const;

private:
    QWidget* makeContent();
    QWidget* makeDownloadLine();
    void refresh();
    void refreshQueue();
    void refreshDownloadLine();
    void refreshSwitch();

    CorvexaStore& m_store;
    QVBoxLayout* m_column;
    VeskEmptyState* m_empty;
    QWidget* m_content = nullptr;
    InstallationCard* m_card = nullptr;
    QVBoxLayout* m_queue = nullptr;
    QList<CorvexaProduct> m_queued;
    QList<QueueRow*> m_queueRows;
    ReleaseNotesCard* m_releaseNotes = nullptr;
    LiveText* m_downloadLine = nullptr;
    SpectrumToggle* m_notify = nullptr;
};
