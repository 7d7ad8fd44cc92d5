// Qt's screens in screen pixels. Qt keeps a screen's top-left corner in
// screen pixels and divides only its size by the screen's device pixel
// ratio; a place inside it is scaled from that corner.
#pragma once

#include <QPoint>
#include <QRect>

#include "platform/monitors.h"

class QScreen;

namespace vornick::qt {

ScreenRect ScreenPixels(const QRect& logical, const QScreen& screen);

// The screen holding the screen pixel `p`, else the nearest; nullptr when Qt has none.
const QScreen* ScreenAtPixel(QPoint p);

}  // namespace vornick::qt
