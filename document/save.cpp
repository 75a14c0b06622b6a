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
  FileWriter file(path);
  doc.ReadText([&file](std::string_view piece) { file.Write(piece); });
  file.Finish();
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
