// The toolkit's fonts for the ones the windows name, by the faces' policy
// (vcl/font_policy.h): the faces the windows were drawn with do not ship
// with Linux, and their stand-ins come with the system's font packages.

#include <QFont>
#include <QString>

#include "vcl/font_policy.h"
#include "vcl/qt/widgets.h"

namespace vcl::qt {

QFont ToQFont(const peer::Font& font) {
  QFont q(QString::fromStdString(font.name));
  if (const FacePolicy* face = FacePolicyOf(font.name)) {
    q.setFamily(QString::fromUtf8(face->standIn.data(), qsizetype(face->standIn.size())));
    q.setStretch(face->standInStretch);
    if (face->fixedPitch) {
      q.setStyleStrategy(QFont::PreferNoShaping);
    }
  }
  q.setPixelSize(font.height < 0 ? -font.height : font.height);
  q.setBold(font.bold);
  return q;
}

}  // namespace vcl::qt
