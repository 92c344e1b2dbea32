#pragma once

#include "design/ModalCover.h"
#include "pages/library/VeskDetailSheet.h"

#include <QPointer>
#include <QWidget>

class CorvexaStore;

// Presents the store's one detail sheet over the window, the window dimmed behind it and out
// of reach. Focus starts on the sheet's first control. Escape closes it; closing writes "no
// sheet" back into the store. Closed, it gives focus back to the control that had it when the
// sheet came up, such as the link that opened it.
class SheetHost : public QWidget {
    Q_OBJECT

public:
    explicit SheetHost(CorvexaStore& store, QWidget* parent);

    [[nodiscard]] VeskDetailSheet* sheet() const { return m_sheet; }
    // Covers the parent and centres the sheet.
    void place();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void follow();
    void focusFirstControl();
    void giveFocusBack();

    CorvexaStore& m_store;
    QPointer<VeskDetailSheet> m_sheet;
    QPointer<QWidget> m_opener;
    QPointer<ModalCover> m_cover;
};
