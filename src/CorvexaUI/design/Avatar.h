#pragma once

#include <QWidget>

class QPainter;

// Paints a round avatar in `rect` with `initials` (verbatim) in `textColor`.
void paintAvatar(QPainter& painter, const QRectF& rect, const QString& initials,
                 const QColor& textColor);

// A round badge of `size` points with initials, in the inherited text colour.
class Avatar : public QWidget {
    Q_OBJECT

public:
    explicit Avatar(const QString& initials, double size, QWidget* parent = nullptr);

    [[nodiscard]] QString initials() const { return m_initials; }
    void setInitials(const QString& initials);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_initials;
    double m_size;
};
