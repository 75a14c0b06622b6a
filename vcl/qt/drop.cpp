#include "vcl/qt/drop.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

namespace vcl::qt {
namespace {

// The local files a drag carries, or nothing when it carries anything else.
std::vector<text::FilePath> LocalFiles(const QMimeData* data) {
  std::vector<text::FilePath> files;
  if (data == nullptr || !data->hasUrls()) {
    return files;
  }
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) {
      return {};
    }
    files.emplace_back(QFile::encodeName(url.toLocalFile()).toStdString());
  }
  return files;
}

// Watches the drags of the whole application, since a drag over a control
// goes to the control (the document area would take a file as its name in
// text), and takes those over its own window before any widget sees them.
class DropTaker final : public QObject {
 public:
  // Found by name: the class has no meta-object to be found by type.
  static constexpr char kName[] = "trellisk-drop-taker";

  DropTaker(QWidget& window, FilesDropped dropped)
      : QObject(&window), window_(&window), dropped_(std::move(dropped)) {
    setObjectName(kName);
    qApp->installEventFilter(this);
  }

  bool eventFilter(QObject* target, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
      return false;
    }
    auto* widget = qobject_cast<QWidget*>(target);
    if (widget == nullptr || widget->window() != window_) {
      return false;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    std::vector<text::FilePath> files = LocalFiles(drop->mimeData());
    if (files.empty()) {
      // Refused here, or the control under it would take a web address as
      // text, which the window that takes files never does.
      drop->ignore();
      return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
      dropped_(files);
    }
    return true;
  }

 private:
  QPointer<QWidget> window_;
  FilesDropped dropped_;
};

}  // namespace

void AcceptFileDrops(QWidget& window, bool accept, FilesDropped dropped) {
  delete window.findChild<QObject*>(QString::fromLatin1(DropTaker::kName),
                                    Qt::FindDirectChildrenOnly);
  // The window itself must take drops, or a drag over a spot no control
  // covers would not reach us.
  window.setAcceptDrops(accept);
  if (accept) {
    new DropTaker(window, std::move(dropped));
  }
}

}  // namespace vcl::qt
