#pragma once

#include "design/KeyboardFocusRing.h"

#include <QAbstractButton>
#include <QString>

class QPainter;
class QVariantAnimation;

enum class VeskButtonKind { primary, outline, quiet };

// Paints a button face (fill and border, no label) of `kind` across `rect`.
void paintVeskButtonFace(QPainter& painter, const QRectF& rect, VeskButtonKind kind);

// The window's push button: a radius-8 face in one of three kinds, a fixed height (40, or 34
// when compact) and a label of an optional spinner, optional symbols and the title. The width
// follows the label unless the caller lets it stretch; the label then stays centred. Dims while
// pressed and while disabled; a disabled button emits nothing.
class VeskButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit VeskButton(const QString& title, VeskButtonKind kind = VeskButtonKind::primary,
                        bool compact = false, QWidget* parent = nullptr);

    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] VeskButtonKind kind() const { return m_kind; }
    [[nodiscard]] bool isCompact() const { return m_compact; }
    [[nodiscard]] bool showsSpinner() const { return m_showsSpinner; }

    // Shown verbatim; a '&' is a character, not a mnemonic.
    void setTitle(const QString& title);
    void setKind(VeskButtonKind kind);
    void setCompact(bool compact);
    // A symbol before or after the title, at `size` points (0: the label's own size).
    void setLeadingSymbol(const QString& symbolName, double size = 0);
    void setTrailingSymbol(const QString& symbolName, double size = 0);
    // Gap between the label's items.
    void setLabelSpacing(double spacing);
    // A small activity spinner before everything else, turning while shown.
    void setShowsSpinner(bool shows);
    // Lets a layout narrow the button below its label's width; the title then ends in an
    // ellipsis and the whole title shows as the tooltip. Off by default: the button keeps its
    // whole label.
    void setTitleElides(bool elides);
    // Whether the title ends in an ellipsis in the current width.
    [[nodiscard]] bool isTitleCut() const { return shownTitle() != m_title; }

    // Whether the ring of keyboard focus shows.
    [[nodiscard]] bool showsFocusRing() const { return m_focusRing.shows(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    [[nodiscard]] bool hitButton(const QPoint& pos) const override;

private:
    struct Symbol {
        QString name;
        double size = 0;
    };

    [[nodiscard]] double fontSize() const;
    [[nodiscard]] double symbolSide(const Symbol& symbol) const;
    [[nodiscard]] double labelWidth() const { return labelWidth(m_title); }
    [[nodiscard]] double labelWidth(const QString& title) const;
    // The title as drawn in the current width.
    [[nodiscard]] QString shownTitle() const;
    [[nodiscard]] QColor labelColor() const;
    void paintLabel(QPainter& painter) const;
    void paintSpinner(QPainter& painter, const QRectF& box) const;
    void relayout();
    void followCut();

    QString m_title;
    VeskButtonKind m_kind;
    bool m_compact;
    Symbol m_leading;
    Symbol m_trailing;
    double m_labelSpacing;
    bool m_showsSpinner = false;
    bool m_titleElides = false;
    double m_spinnerAngle = 0;
    QVariantAnimation* m_spinner = nullptr;
    KeyboardFocusRing m_focusRing{*this};
};
