#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

// One symbol set at a font size, in its own colour or, without one, the inherited text colour.
class VeskSymbolView : public QWidget {
    Q_OBJECT

public:
    explicit VeskSymbolView(const QString& symbolName, double size,
                            std::optional<QColor> color = std::nullopt, QWidget* parent = nullptr);

    [[nodiscard]] QString symbolName() const { return m_symbolName; }
    void setSymbolName(const QString& symbolName);
    void setColor(std::optional<QColor> color);
    void setSize(double size);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbolName;
    double m_size;
    std::optional<QColor> m_color;
};
