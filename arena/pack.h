#pragma once

// A pack (.pk3) as the game reads it: a zip archive whose central directory
// lists its members. This reader takes the directory and inflates only the
// members it is asked for, never past what the game would accept, so a pack
// of any size costs what its directory costs and a hostile pack costs no more
// than a sound one. It knows nothing of files on disk: the caller hands it a
// way to read bytes at an offset.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arena {

// Bytes at an offset of something the caller opened: a file on disk, or a
// test's string. Read returns fewer bytes than asked only where the bytes end
// or cannot be read.
class RandomAccess {
 public:
  virtual ~RandomAccess() = default;
  virtual std::uint64_t Size() const = 0;
  virtual std::string Read(std::uint64_t offset, std::size_t length) = 0;
};

// A directory larger than this is taken for a hostile pack: a sound pack of
// tens of thousands of members has a directory of a few megabytes.
inline constexpr std::uint64_t kLargestPackDirectory = 64ull << 20;
// Inflating a member stops after this many bytes of output: one past the
// largest file the game reads is enough to know it refuses it.
inline constexpr std::size_t kLargestMemberRead = 8192 + 1;
// A deflated file of kLargestMemberRead bytes takes far fewer than this; a
// stream that needs more is padding and is not followed further.
inline constexpr std::size_t kLargestDeflatedRead = 256 << 10;

struct PackMember {
  std::string name;  // as stored, '/' between folders
  std::uint16_t method = 0;
  std::uint16_t flags = 0;
  std::uint32_t crc = 0;
  std::uint64_t packedSize = 0;
  std::uint64_t size = 0;
  std::uint64_t localHeader = 0;
  std::uint64_t dataLimit = 0;  // where the directory starts: no member's data goes past it
  // Empty when the member can be read; else why not, in the program's words.
  std::string fault;
};

// The directory of a pack. When `fault` is set the pack cannot be read at
// all (the game skips it) and `members` is empty.
struct PackDirectory {
  std::vector<PackMember> members;
  std::string fault;
};

PackDirectory ReadPackDirectory(RandomAccess& pack);

// A member's bytes, at most kLargestMemberRead of them. `whole` is false when
// the member holds more than that (its declared size then says how much).
// When `fault` is set the bytes are not to be trusted and the game could not
// read them either.
struct MemberBytes {
  std::string bytes;
  bool whole = true;
  std::string fault;
};

MemberBytes ReadPackMember(RandomAccess& pack, const PackMember& member);

}  // namespace arena
