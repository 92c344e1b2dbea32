/*
 * Maps symbol names through a fixed table to embedded SVG icon paths, parses each SVG once into a
 * cached renderer, and draws it as a tinted image fitted into a square box. paint() renders the
 * SVG into an offscreen image at device pixel size. It then replaces the image's colour with the
 * requested one, keeping its alpha, and draws the image centred in the box.
 */
#include "design/VeskSymbols.h"

#include "design/VeskComponentStyle.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <memory>
#include <utility>

namespace {

// Symbol name → Bootstrap icon. The build copies exactly these icons into the resources.
const std::pair<const char*, const char*> kTable[] = {
    {"arrow.down.circle", "arrow-down-circle"},
    {"arrow.down.to.line", "arrow-bar-down"},
    {"arrow.right", "arrow-right"},
    {"arrow.up.right.square", "arrow-up-right-square"},
    {"bell", "bell"},
    {"checkmark", "check-lg"},
    {"checkmark.circle", "check-circle"},
    {"checkmark.circle.fill", "check-circle-fill"},
    {"checkmark.icloud", "cloud-check"},
    {"checkmark.shield", "shield-check"},
    {"chevron.down", "chevron-down"},
    {"chevron.right", "chevron-right"},
    {"gearshape", "gear"},
    {"house", "house"},
    {"icloud", "cloud"},
    {"lock.shield", "shield-lock"},
    {"magnifyingglass", "search"},
    {"newspaper", "newspaper"},
    {"person", "person"},
    {"plus", "plus-lg"},
    {"shippingbox", "box-seam"},
    {"slider.vertical.3", "sliders2-vertical"},
    {"square.3.layers.3d", "layers"},
    {"waveform", "soundwave"},
    {"xmark", "x-lg"},
    {"xmark.circle.fill", "x-circle-fill"},
};

// Parsed once per icon; the GUI thread is the only caller.
QSvgRenderer* renderer(const QString& path) {
    // Shared pointers keep each renderer at a fixed address while the hash grows, and entries are
    // never removed, so the returned raw pointer stays valid. A file that fails to parse stays
    // cached as an invalid renderer, so it is parsed only once and yields nullptr every time.
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    auto& slot = cache[path];
    if (!slot)
        slot = std::make_shared<QSvgRenderer>(path);
    return slot->isValid() ? slot.get() : nullptr;
}

QImage tintedIcon(QSvgRenderer& svg, QSize pixels, const QColor& color) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter icon(&image);
    svg.render(&icon, QRectF(QPointF(), pixels));
    // SourceIn keeps the icon's coverage but replaces its colours, so a multicoloured SVG comes
    // out in the single tint.
    icon.setCompositionMode(QPainter::CompositionMode_SourceIn);
    icon.fillRect(image.rect(), color);
    return image;
}

} // namespace

namespace VeskSymbols {

QString iconPath(const QString& symbolName) {
    // Linear scan over the table. A name that is not listed returns an empty path, which paint()
    // treats as nothing to draw.
    for (const auto& [name, icon] : kTable)
        if (symbolName == QLatin1String(name))
            return QStringLiteral(":/vesk/symbols/%1.svg").arg(QLatin1String(icon));
    return {};
}

QStringList names() {
    QStringList all;
    for (const auto& entry : kTable)
        all << QLatin1String(entry.first);
    return all;
}

double boxSide(double fontSize) {
    // The side grows linearly with the font size, using the factor from the style constants.
    return fontSize * VeskSymbolStyle::boxPerPoint;
}

void paint(QPainter& painter, const QString& symbolName, const QRectF& box, const QColor& color) {
    const QString path = iconPath(symbolName);
    QSvgRenderer* svg = path.isEmpty() ? nullptr : renderer(path);
    if (!svg || box.isEmpty())
        return;
    // Keeps the SVG's own aspect ratio inside the box: a 16 by 16 icon in a 20 by 30 box becomes
    // 20 by 20, centred on the box.
    const QSizeF fitted = QSizeF(svg->defaultSize()).scaled(box.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), fitted);
    target.moveCenter(box.center());
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // At least 1 by 1 pixel, so a tiny fitted size still yields an image to render into.
    const QSize pixels = (fitted * scale).toSize().expandedTo(QSize(1, 1));
    QImage image = tintedIcon(*svg, pixels, color);
    // The device pixel ratio makes drawImage place the high-resolution image at its logical size.
    image.setDevicePixelRatio(scale);
    painter.drawImage(target.topLeft(), image);
}

} // namespace VeskSymbols
