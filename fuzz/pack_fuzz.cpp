// Reads arbitrary bytes as a pack, then as the only pack of an install, and
// checks what must hold for any input: a pack the reader cannot read lists
// no members, no member yields more than the game's limit, and the install
// names every problem's file.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "arena/install.h"
#include "arena/pack.h"
#include "tests/support/zip_writer.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "pack property broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  testing_support::StringAccess pack(bytes);
  const arena::PackDirectory directory = arena::ReadPackDirectory(pack);
  Check(directory.fault.empty() || directory.members.empty(), "an unreadable pack lists nothing");
  for (const arena::PackMember& member : directory.members) {
    pack.bytesRead = 0;
    const arena::MemberBytes read = arena::ReadPackMember(pack, member);
    Check(read.bytes.size() <= arena::kLargestMemberRead, "no member past the game's limit");
    Check(pack.bytesRead <= arena::kLargestDeflatedRead + 64, "a member costs at most its limit");
    Check(!read.whole || read.bytes.size() < arena::kLargestMemberRead ||
              read.bytes.size() == member.size,
          "a whole member is all its bytes");
    Check(member.fault.empty() || !read.fault.empty(), "a faulty member is not read");
  }
  const arena::Install install =
      arena::ReadInstall({testing_support::MemoryFolder("base", {{"fuzz.pk3", bytes}})});
  for (const arena::InstallProblem& problem : install.problems) {
    Check(problem.file.rfind("base/fuzz.pk3", 0) == 0, "a problem names the pack");
    Check(!problem.message.empty(), "every problem says something");
  }
  return 0;
}
