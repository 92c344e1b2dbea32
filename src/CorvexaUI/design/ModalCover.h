#pragma once

#include <QObject>
#include <QWidget>

// Holds the rest of the window out of reach while a modal sheet is up: the sheet's siblings
// stacked below it still show through its scrim, but to assistive tools every widget in them
// reads as not showing, is no focus stop and offers no action, while it still says what it
// is. A sibling raised above the sheet (a notice) stays in reach. The keyboard is the sheet's
// own to keep. Made a child of the sheet when it comes up; deleting it gives the window back.
class ModalCover : public QObject {
public:
    explicit ModalCover(QWidget& sheet);
    ~ModalCover() override;

    ModalCover(const ModalCover&) = delete;
    ModalCover& operator=(const ModalCover&) = delete;

    // Whether an up sheet covers `widget`.
    [[nodiscard]] static bool covers(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool coversHere(const QWidget* widget) const;
    // Gives each widget under `part` the accessible face that fits it now.
    static void refresh(QWidget& part);
    void refreshAll();

    // The cover's parent, there for as long as the cover is.
    QWidget* m_sheet;
    QWidget* m_window;
};
