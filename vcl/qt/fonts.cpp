// The toolkit's fonts for the ones the windows name.

#include <QFont>
#include <QString>
#include <string_view>

#include "vcl/qt/widgets.h"

namespace vcl::qt {
namespace {

// The fonts the windows were drawn with do not ship with Linux. These come
// with the system's font packages; the sans serif is narrowed a little so
// its captions take the widths the windows give them.
//
// A fixed-pitch font has no kerning or ligatures to lose, and text left
// unshaped is laid out several times faster, which a long line in the
// document or an input needs at every keystroke.
struct FontMapping {
  std::string_view name;
  const char* family;
  int stretch;
  bool fixedPitch;
};
constexpr FontMapping kFontMappings[] = {
    {"MS Sans Serif", "Liberation Sans", 92, false},
    {"Lucida Console", "Liberation Mono", QFont::Unstretched, true},
};

}  // namespace

QFont ToQFont(const peer::Font& font) {
  QFont q(QString::fromStdString(font.name));
  for (const FontMapping& mapping : kFontMappings) {
    if (mapping.name == font.name) {
      q.setFamily(QString::fromLatin1(mapping.family));
      q.setStretch(mapping.stretch);
      if (mapping.fixedPitch) {
        q.setStyleStrategy(QFont::PreferNoShaping);
      }
    }
  }
  q.setPixelSize(font.height < 0 ? -font.height : font.height);
  q.setBold(font.bold);
  return q;
}

}  // namespace vcl::qt
