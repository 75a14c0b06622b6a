// What the Win32 backend can do in the tests, in one table.

#include "tests/support/capabilities.h"

namespace testing_support {

// Maps a capability to the fixed reason why this backend does without it. The switch has no
// default, so a compiler can warn when an enumerator has no case.
const char* Lacks(Capability capability) {
  switch (capability) {
    case Capability::TextSetInPieces:
      return "the Win32 EDIT takes its text in one call: appending to it walks all its lines, "
             "so pieces would cost more than the whole";
    case Capability::ByteFileNames:
      return "Windows names files in UTF-16: no name is outside its encoding";
    case Capability::RemovableCurrentFolder:
      return "Windows keeps a program's current folder open, so it cannot be removed";
    case Capability::CurrentFolderPastThePathLimit:
      return "a Windows program's current folder is at most MAX_PATH characters long";
  }
  // Catches values without a case, so the result is never null.
  return "unknown capability";
}

}  // namespace testing_support
