#pragma once
// The 32 x 32 pictures of the tool bar buttons, drawn in code, each with its
// disabled form (grey and faded).

#include <QIcon>
#include <QPixmap>

namespace korvex::fontwindow {

enum class ToolPicture { Open, Convert, Save };

// The picture at 32 x 32 logical pixels, drawn for the given pixel ratio.
QPixmap toolPicture(ToolPicture which, qreal devicePixelRatio = 1.0);

// The picture in grey, faded, as a disabled button shows it.
QPixmap disabledForm(const QPixmap& picture);

// Both forms at 1x and 2x, for a button.
QIcon toolIcon(ToolPicture which);

} // namespace korvex::fontwindow
