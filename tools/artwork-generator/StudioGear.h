#pragma once

#include <QPainter>
#include <QRectF>

// Whole pieces of studio gear, each drawn to fill the rectangle it is given.
namespace StudioGear {

void tapeMachine(QPainter& painter, const QRectF& rect);
void fetCompressor(QPainter& painter, const QRectF& rect);
void tubeCompressor(QPainter& painter, const QRectF& rect);
void drumKit(QPainter& painter, const QRectF& rect);
void mixingConsole(QPainter& painter, const QRectF& rect);
void meterBridge(QPainter& painter, const QRectF& rect);
void waveformPanel(QPainter& painter, const QRectF& rect);

} // namespace StudioGear
