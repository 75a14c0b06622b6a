#pragma once

// How much the window manager's frame adds around a top-level window. A
// window's outer frame must land where the layer puts it from its very first
// showing, but the toolkit learns the frame only after the window is on the
// screen; so we ask the window manager beforehand, as desktop standards let
// a program do for a window it has not shown yet.

#include <QMargins>
#include <QPoint>
#include <QWidget>
#include <optional>
#include <vector>

namespace vcl::qt {

// The frame the window manager gives (or gave) `window`, in the toolkit's
// pixels; nothing when no window manager on this desktop answers the question.
std::optional<QMargins> AskFrameExtents(QWidget& window);

// Where the outer frames of the windows of other copies of this program
// (other processes of the same window class) have their top-left corners,
// in the toolkit's pixels; none where the desktop does not say.
std::vector<QPoint> FrameCornersOfOtherCopies(QWidget& window);

}  // namespace vcl::qt
