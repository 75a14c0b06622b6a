#pragma once

// Files dropped on a window from the desktop.

#include <QWidget>
#include <functional>
#include <vector>

#include "text/file_path.h"

namespace vcl::qt {

using FilesDropped = std::function<void(const std::vector<text::FilePath>&)>;

// From now on, local files dragged over `window` or any widget in it are
// taken by the window and handed to `dropped`; other drags go to the widgets
// as before. `accept` false stops it.
void AcceptFileDrops(QWidget& window, bool accept, FilesDropped dropped);

}  // namespace vcl::qt
