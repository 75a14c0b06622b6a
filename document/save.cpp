#include "document/save.h"

#include <string_view>

#include "document/file_io.h"

namespace document {
namespace {

void WriteDocument(const ArenaDocument& doc, const text::FilePath& chosenName,
                   std::string_view extension) {
  FileWriter file(chosenName.WithAddedExtension(extension));
  doc.ReadSavedBytes([&file](std::string_view piece) { file.Write(piece); });
  file.Finish();
}

}  // namespace

void SaveDocument(ArenaDocument& doc, const text::FilePath& chosenName) {
  WriteDocument(doc, chosenName, ".arena");
  doc.SetModified(false);
}

void ExportDocument(const ArenaDocument& doc, const text::FilePath& chosenName) {
  WriteDocument(doc, chosenName, ".txt");
}

}  // namespace document
