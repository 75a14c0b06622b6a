// The decoded PNG images, and the picture control that shows one.

#include <QLabel>
#include <QPixmap>
#include <map>

#include "vcl/qt/control.h"
#include "vcl/qt/peers.h"

namespace vcl::qt {

// Decodes a PNG on first request and shares the pixmap afterwards with the picture controls. The
// map looks only at the data address, never the contents, so the bytes must stay in place
// unchanged while the program runs.
const QPixmap& PixmapFromPng(std::span<const unsigned char> png) {
  static std::map<const unsigned char*, QPixmap> decoded;
  auto [it, inserted] = decoded.try_emplace(png.data());
  // A failed decode leaves a null pixmap in the map, which later calls return without another try.
  if (inserted) {
    it->second.loadFromData(png.data(), uint(png.size()), "PNG");
  }
  return it->second;
}

namespace {

class QtImage final : public QtControl<peer::Image, QLabel> {
 public:
  QtImage() { Q()->setAlignment(Qt::AlignLeft | Qt::AlignTop); }
  void SetPicturePng(std::span<const unsigned char> png) override {
    Q()->setPixmap(PixmapFromPng(png));
  }
};

}  // namespace

std::unique_ptr<peer::Image> NewImage() {
  return std::make_unique<QtImage>();
}

}  // namespace vcl::qt
