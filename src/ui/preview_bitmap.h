#pragma once

#include <QString>

namespace orvanta {

// Where the preview frame is written: "preview.bmp" in `programFolder` when the program may write
// there (a build tree, a copy in the user's own folder), otherwise in the user's cache folder, so
// that an installed program in a read-only folder still shows fresh previews.
QString PreviewBitmapPathIn(const QString& programFolder);

}  // namespace orvanta
