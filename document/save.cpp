#include "document/save.h"

#include <string>

#include "document/file_io.h"

namespace document {
namespace {

void WriteDocument(const ArenaDocument& doc, std::string_view chosenName,
                   std::string_view extension) {
  std::string path;
  path.reserve(chosenName.size() + extension.size());
  path.append(chosenName).append(extension);
  // The holder hands out a copy; it is the only one made, however long the text.
  const std::string text = doc.Text();
  WriteWholeFile(path, text);
}

}  // namespace

void SaveDocument(ArenaDocument& doc, std::string_view chosenName) {
  WriteDocument(doc, chosenName, ".arena");
  doc.SetModified(false);
}

void ExportDocument(const ArenaDocument& doc, std::string_view chosenName) {
  WriteDocument(doc, chosenName, ".txt");
}

}  // namespace document
