#pragma once

#include <QImage>

namespace orvanta {

// The splash picture, 350 x 180 logical pixels, drawn for the given device pixel ratio so that it
// stays sharp on scaled screens: a blue ground, the loop of an orange arrow pointing right above a
// green one pointing left, the name under it, and a small logo panel in the upper right corner.
QImage DrawSplashArtwork(qreal devicePixelRatio = 1.0);

}  // namespace orvanta
