#include "platform/qt/reticle_painting.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace vornick::qt {
namespace {

const QColor kReticleRed(224, 0, 0);
const QColor kReticleBack(255, 255, 255);
const QColor kReticleFrame(190, 190, 190);

void Ring(QPainter& p, QPointF centre, double r) { p.drawEllipse(centre, r, r); }

}  // namespace

// The same figure as the Windows build's: a thick outer ring crossed by four
// arms that stop short of the centre, a thin inner ring, diagonal ticks and a
// red dot, on white with a grey frame.
void PaintCrosshairReticle(QPainter& p, const QRect& area) {
  if (area.width() <= 0 || area.height() <= 0) return;
  p.save();
  p.fillRect(area, kReticleBack);
  p.setRenderHint(QPainter::Antialiasing);

  const QPointF c = QRectF(area).center();
  const double side = std::min(area.width(), area.height());
  const double outer = side * 0.40, inner = outer * 0.45, gap = outer * 0.16;
  const double stroke = std::max(1.0, side / 44.0);

  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kReticleRed, stroke * 2, Qt::SolidLine, Qt::FlatCap));
  Ring(p, c, outer);
  const double reach = outer * 1.18;
  p.drawLine(QPointF(c.x() - reach, c.y()), QPointF(c.x() - gap, c.y()));
  p.drawLine(QPointF(c.x() + gap, c.y()), QPointF(c.x() + reach, c.y()));
  p.drawLine(QPointF(c.x(), c.y() - reach), QPointF(c.x(), c.y() - gap));
  p.drawLine(QPointF(c.x(), c.y() + gap), QPointF(c.x(), c.y() + reach));

  p.setPen(QPen(kReticleRed, stroke, Qt::SolidLine, Qt::FlatCap));
  Ring(p, c, inner);
  const double d = outer * 0.707, t = (outer - outer * 0.12) * 0.707;
  for (const int sx : {-1, 1})
    for (const int sy : {-1, 1})
      p.drawLine(QPointF(c.x() + sx * d, c.y() + sy * d), QPointF(c.x() + sx * t, c.y() + sy * t));

  p.setPen(Qt::NoPen);
  p.setBrush(kReticleRed);
  Ring(p, c, std::max(stroke, gap / 3));

  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kReticleFrame, 1));
  p.drawRect(area.adjusted(0, 0, -1, -1));
  p.restore();
}

}  // namespace vornick::qt
