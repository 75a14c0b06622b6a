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
struct FontMapping {
  std::string_view name;
  const char* family;
  int stretch;
};
constexpr FontMapping kFontMappings[] = {
    {"MS Sans Serif", "Liberation Sans", 92},
    {"Lucida Console", "Liberation Mono", QFont::Unstretched},
};

}  // namespace

QFont ToQFont(const peer::Font& font) {
  QFont q(QString::fromStdString(font.name));
  for (const FontMapping& mapping : kFontMappings) {
    if (mapping.name == font.name) {
      q.setFamily(QString::fromLatin1(mapping.family));
      q.setStretch(mapping.stretch);
    }
  }
  q.setPixelSize(font.height < 0 ? -font.height : font.height);
  q.setBold(font.bold);
  return q;
}

}  // namespace vcl::qt
