#pragma once

#include <QIcon>

namespace orvanta {

// The 32 x 32 pictures of the main window's buttons, drawn for normal and double-density screens.
QIcon OpenFolderPicture();  // an open blue folder
QIcon LoopArrowsPicture();  // an orange arrow pointing right above a green one pointing left

}  // namespace orvanta
