#include "document/save.h"

#include <filesystem>
#include <string_view>

#include "document/file_io.h"

namespace document {
namespace {

void WriteDocument(const ArenaDocument& doc, const std::filesystem::path& chosenName,
                   std::string_view extension) {
  // Appended to the name as it is, not as a replacement of its extension, and
  // with no conversion of the name on the way.
  std::filesystem::path path = chosenName;
  path += extension;
  FileWriter file(path);
  doc.ReadText([&file](std::string_view piece) { file.Write(piece); });
  file.Finish();
}

}  // namespace

void SaveDocument(ArenaDocument& doc, const std::filesystem::path& chosenName) {
  WriteDocument(doc, chosenName, ".arena");
  doc.SetModified(false);
}

void ExportDocument(const ArenaDocument& doc, const std::filesystem::path& chosenName) {
  WriteDocument(doc, chosenName, ".txt");
}

}  // namespace document
