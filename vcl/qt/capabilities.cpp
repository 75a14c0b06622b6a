// What the Qt backend can do in the tests, in one table.

#include "tests/support/capabilities.h"

namespace testing_support {

const char* Lacks(Capability capability) {
  switch (capability) {
    case Capability::TextSetInPieces:
      return nullptr;
    case Capability::ByteFileNames:
      return nullptr;
    case Capability::RemovableCurrentFolder:
      return nullptr;
    case Capability::CurrentFolderPastThePathLimit:
      return nullptr;
  }
  return "unknown capability";
}

}  // namespace testing_support
