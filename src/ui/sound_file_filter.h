#pragma once

#include <QString>

namespace orvanta {

// The open dialog's filter for a file whose sound is wanted: any sound or video file the encoder
// reads, then every file; the list only helps the eye.
QString SoundFileFilter();

}  // namespace orvanta
