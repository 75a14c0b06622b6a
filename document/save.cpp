#include "document/save.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "document/file_io.h"

namespace document {
namespace {

void WriteDocument(const ArenaDocument& doc, const text::FilePath& chosenName,
                   std::string_view extension) {
  FileWriter file(chosenName.WithAddedExtension(extension));
  // The holder hands its text over in pieces of its own size, often small;
  // they gather in one buffer, made once, that goes to the disk each time it
  // fills, so the writes are few and the memory never grows with the text.
  std::string buffer;
  buffer.reserve(FileWriter::kMostInOneWrite);
  doc.ReadSavedBytes([&](std::string_view piece) {
    while (!piece.empty()) {
      const std::size_t taken = std::min(piece.size(), buffer.capacity() - buffer.size());
      buffer.append(piece.substr(0, taken));
      piece.remove_prefix(taken);
      if (buffer.size() == buffer.capacity()) {
        file.Write(buffer);
        buffer.clear();
      }
    }
  });
  file.Write(buffer);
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

void DiskFile::Remember(const text::FilePath& path) {
  path_ = path;
  stamp_ = StampOf(path);
}

void DiskFile::Forget() {
  path_ = {};
  stamp_.reset();
}

bool DiskFile::ChangedOnDisk(const text::FilePath& path) const {
  if (!stamp_) {
    return false;
  }
  const std::optional<FileStamp> now = StampOf(path);
  if (path.native() == path_.native()) {
    return now != stamp_;
  }
  // Another spelling of the same file (a relative name, a link) counts too.
  return now && now->device == stamp_->device && now->identity == stamp_->identity && now != stamp_;
}

std::string DiskFile::ChangedQuestion(const text::FilePath& path) {
  // A file gone has nothing to replace, and asking to replace it would
  // leave the person looking for a file that is not there.
  if (!StampOf(path)) {
    return "The file \"" + ShownPath(path) +
           "\" has been removed or renamed by another program since it was opened or saved "
           "here. Save the document there again?";
  }
  return "The file \"" + ShownPath(path) +
         "\" has been changed by another program since it was opened or saved here. "
         "Replace it with this document?";
}

}  // namespace document
