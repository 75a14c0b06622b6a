/*
 * Reads a zip from its end: the end record gives the directory, the directory gives the members,
 * and a member's local header leads to its bytes. ReadPackDirectory comes first and returns either
 * a fault for the whole pack, with no members, or one member per entry, where a bad one carries
 * its own fault. ReadPackMember then takes such a member with the same pack and leans on the
 * offsets, sizes and dataLimit recorded in it. Faults are handed back as text, which callers must
 * look at before using members or bytes.
 */
#include "arena/pack.h"

#include <algorithm>
#include <numeric>
#include <string_view>

#include "arena/inflate.h"

namespace arena {
namespace {

// Written as Le32 reads them, lowest byte first: the file holds 50 4b 05 06 for this one.
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kDirectorySignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kLongestComment = 0xffff;
constexpr std::size_t kDirectoryEntrySize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::uint16_t kEncrypted = 1;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;

// Builds the number from its highest byte down: 50 4b gives 0x4b, then 0x4b50. Callers must have
// checked that `width` bytes lie at `at`. The unsigned cast keeps bytes from 0x80 up from
// spreading their sign over the higher bits.
std::uint32_t Le(std::string_view bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}
std::uint16_t Le16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(Le(bytes, at, 2));
}
std::uint32_t Le32(std::string_view bytes, std::size_t at) {
  return Le(bytes, at, 4);
}

// A name that would leave the pack's own tree if unpacked, or that the game
// could never ask for.
bool UnsafeName(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos || name[0] == '/' ||
      name[0] == '\\' || (name.size() > 1 && name[1] == ':')) {
    return true;
  }
  std::size_t start = 0;
  // Looks at whole parts between slashes of either kind, so "a/../b" is refused and "a..b" is not.
  // After the last part `start` becomes size + 1, which ends the loop.
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) {
      end = name.size();
    }
    if (name.substr(start, end - start) == "..") {
      return true;
    }
    start = end + 1;
  }
  return false;
}

// The least a member's local header and data take: its local extra field
// may add more, which only makes an overlap larger.
std::uint64_t LeastEnd(const PackMember& member) {
  return member.localHeader + kLocalHeaderSize + member.name.size() + member.packedSize;
}

void MarkOverlaps(std::vector<PackMember>& members) {
  std::vector<std::size_t> order(members.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return members[a].localHeader < members[b].localHeader;
  });
  for (std::size_t i = 1; i < order.size(); ++i) {
    PackMember& before = members[order[i - 1]];
    PackMember& after = members[order[i]];
    // A header at 100 with a 10-byte name and 50 packed bytes ends at 190 at least: a next header
    // at 190 is fine, one at 189 overlaps. A fault found earlier is kept.
    if (LeastEnd(before) > after.localHeader) {
      const std::string fault = "its data overlaps that of another member";
      if (before.fault.empty()) {
        before.fault = fault;
      }
      if (after.fault.empty()) {
        after.fault = fault;
      }
    }
  }
}

PackDirectory Unreadable(std::string fault) {
  return {{}, std::move(fault)};
}

}  // namespace

PackDirectory ReadPackDirectory(RandomAccess& pack) {
  const std::uint64_t size = pack.Size();
  if (size < kEndSize) {
    return Unreadable("it is not a zip archive: it is too short to hold a directory");
  }
  // The end record is the last one whose comment reaches no further than
  // the pack's end. Packs rarely have a comment, so a short tail is read
  // first, and the longest one only when that finds no record.
  std::uint64_t tailStart = 0;
  std::string tail;
  std::size_t end = std::string::npos;
  for (const std::size_t longest : {kEndSize + 1024, kEndSize + kLongestComment}) {
    tailStart = size - std::min<std::uint64_t>(size, longest);
    tail = pack.Read(tailStart, static_cast<std::size_t>(size - tailStart));
    if (tail.size() != size - tailStart) {
      return Unreadable("its end cannot be read");
    }
    // Goes backwards from the last place a record fits down to 0. The test comes before the
    // decrement, so the unsigned counter can reach 0 and stop; a tail of 22 bytes gives the single
    // position 0.
    for (std::size_t at = tail.size() - kEndSize + 1; at-- > 0;) {
      if (Le32(tail, at) == kEndSignature && at + kEndSize + Le16(tail, at + 20) <= tail.size()) {
        end = at;
        break;
      }
    }
    if (end != std::string::npos || tailStart == 0) {
      break;
    }
  }
  if (end == std::string::npos) {
    return Unreadable(
        "it is not a zip archive, or it is cut short: its directory's end is missing");
  }
  const std::uint64_t endOffset = tailStart + end;
  const std::uint16_t disk = Le16(tail, end + 4);
  const std::uint16_t directoryDisk = Le16(tail, end + 6);
  const std::uint16_t entriesHere = Le16(tail, end + 8);
  const std::uint16_t entries = Le16(tail, end + 10);
  const std::uint32_t directorySize = Le32(tail, end + 12);
  const std::uint32_t directoryOffset = Le32(tail, end + 16);
  // The zip64 locator is 20 bytes and stands right before the end record; the 0xff values are the
  // format's marks for numbers kept in the zip64 record instead.
  const bool zip64Locator = end >= 20 && Le32(tail, end - 20) == kZip64LocatorSignature;
  if (zip64Locator || entries == 0xffff || directorySize == 0xffffffff ||
      directoryOffset == 0xffffffff) {
    return Unreadable("it is a zip64 archive, which the game cannot read");
  }
  if (disk != 0 || directoryDisk != 0 || entriesHere != entries) {
    return Unreadable("it is one part of an archive split over several files");
  }
  // Added in 64 bits, as two 32-bit values could wrap round to a small sum and pass.
  if (std::uint64_t{directoryOffset} + directorySize > endOffset) {
    return Unreadable("its directory lies past its end: the pack is cut short or damaged");
  }
  // Has to stand before the read, which takes its length from this field.
  if (directorySize > kLargestPackDirectory) {
    return Unreadable("its directory is larger than any sound pack's");
  }
  const std::string directory = pack.Read(directoryOffset, directorySize);
  if (directory.size() != directorySize) {
    return Unreadable("its directory cannot be read");
  }

  PackDirectory result;
  // The entry count is only a claim: 60000 entries over a directory of 460 bytes reserve room for
  // 10.
  result.members.reserve(std::min<std::size_t>(entries, directorySize / kDirectoryEntrySize));
  std::size_t at = 0;
  for (std::uint32_t i = 0; i < entries; ++i) {
    // `at` cannot pass the directory's size, since the entry before was checked to fit, so the
    // subtraction does not wrap.
    if (directory.size() - at < kDirectoryEntrySize || Le32(directory, at) != kDirectorySignature) {
      return Unreadable("its directory is damaged: it lists fewer members than it says");
    }
    const std::size_t nameLength = Le16(directory, at + 28);
    const std::size_t extraLength = Le16(directory, at + 30);
    const std::size_t commentLength = Le16(directory, at + 32);
    const std::size_t entrySize = kDirectoryEntrySize + nameLength + extraLength + commentLength;
    if (directory.size() - at < entrySize) {
      return Unreadable("its directory is damaged: a member's name runs past its end");
    }
    PackMember member;
    member.flags = Le16(directory, at + 8);
    member.method = Le16(directory, at + 10);
    member.crc = Le32(directory, at + 16);
    member.packedSize = Le32(directory, at + 20);
    member.size = Le32(directory, at + 24);
    member.localHeader = Le32(directory, at + 42);
    // Member data has to end before the directory starts; ReadPackMember tests this again with the
    // local header's lengths.
    member.dataLimit = directoryOffset;
    member.name = directory.substr(at + kDirectoryEntrySize, nameLength);
    // The first reason that applies is the one kept, and the member is listed regardless so the
    // caller can report it. The zip64 marks are tested before LeastEnd, which would take them for
    // real sizes.
    if (UnsafeName(member.name)) {
      member.fault = "its name is absolute or climbs out of the pack with \"..\"";
    } else if (member.packedSize == 0xffffffff || member.size == 0xffffffff ||
               member.localHeader == 0xffffffff) {
      member.fault = "it is stored as zip64, which the game cannot read";
    } else if (member.flags & kEncrypted) {
      member.fault = "it is encrypted, which the game cannot read";
    } else if (member.method != kStored && member.method != kDeflated) {
      member.fault = "it is compressed by a method the game cannot read (method " +
                     std::to_string(member.method) + ")";
    } else if (LeastEnd(member) > directoryOffset) {
      member.fault = "its sizes point past the end of the pack's data: the pack lies about them";
    }
    result.members.push_back(std::move(member));
    at += entrySize;
  }
  MarkOverlaps(result.members);
  return result;
}

namespace {

MemberBytes Faulty(std::string fault) {
  MemberBytes result;
  result.fault = std::move(fault);
  result.whole = false;
  return result;
}

// Inflates at most kLargestMemberRead bytes of a deflated member whose data
// starts at `start`, reading the packed bytes by pieces.
MemberBytes InflateMember(RandomAccess& pack, const PackMember& member, std::uint64_t start) {
  MemberBytes result;
  const std::uint64_t toRead = std::min<std::uint64_t>(member.packedSize, kLargestDeflatedRead);
  std::uint64_t taken = 0;
  std::string piece;
  const InflateEnd end = Inflate(
      [&]() -> std::string_view {
        if (taken == toRead) {
          return {};
        }
        // `piece` lives outside the lambda because Inflate gets only a view of it, which holds
        // until the next call overwrites it. 40000 packed bytes come as 16384, 16384 and 7232; a
        // read that gives nothing also ends the input.
        piece =
            pack.Read(start + taken,
                      static_cast<std::size_t>(std::min<std::uint64_t>(toRead - taken, 16 << 10)));
        taken += piece.size();
        return piece;
      },
      kLargestMemberRead, result.bytes);
  const std::size_t produced = result.bytes.size();
  if (end == InflateEnd::kWhole) {
    result.whole = true;
    if (produced != member.size) {
      result.fault = "it unpacks to " + std::to_string(produced) + " bytes, not the " +
                     std::to_string(member.size) + " its directory says";
    }
  } else if (produced == kLargestMemberRead) {
    // Full before the end: more than the game reads, whatever the rest is.
    result.whole = false;
    // The bytes produced already disprove a directory size below the limit. A member said to be
    // larger is merely not whole and gets no fault.
    if (member.size < kLargestMemberRead) {
      result.fault = "it unpacks to more bytes than the " + std::to_string(member.size) +
                     " its directory says";
    }
  } else if (end == InflateEnd::kInputShort) {
    result.whole = false;
    result.fault = taken < member.packedSize && taken == kLargestDeflatedRead
                       ? "its packed data is padded far beyond what it holds"
                       : "its packed data is cut short";
  } else {
    result.whole = false;
    result.fault = "its packed data is damaged";
  }
  return result;
}

}  // namespace

MemberBytes ReadPackMember(RandomAccess& pack, const PackMember& member) {
  if (!member.fault.empty()) {
    return Faulty(member.fault);
  }
  const std::string header = pack.Read(member.localHeader, kLocalHeaderSize);
  if (header.size() != kLocalHeaderSize || Le32(header, 0) != kLocalSignature) {
    return Faulty("its local header is missing where the directory points");
  }
  // The name and extra lengths come from the local header, whose extra field may differ from the
  // directory's. A header at 100 with lengths 10 and 4 puts the data at 144.
  const std::uint64_t start =
      member.localHeader + kLocalHeaderSize + Le16(header, 26) + Le16(header, 28);
  if (start + member.packedSize > member.dataLimit) {
    return Faulty("its sizes point past the end of the pack's data: the pack lies about them");
  }
  MemberBytes result;
  if (member.method == kStored) {
    if (member.packedSize != member.size) {
      return Faulty("it is stored unpacked, yet its directory gives two different sizes");
    }
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(member.size, kLargestMemberRead));
    result.bytes = pack.Read(start, wanted);
    if (result.bytes.size() != wanted) {
      return Faulty("its data cannot be read: the pack is cut short");
    }
    result.whole = wanted == member.size;
  } else {
    result = InflateMember(pack, member, start);
    if (!result.fault.empty()) {
      return result;
    }
  }
  // The checksum covers the whole member, so a capped read cannot be tested. On a mismatch the
  // bytes stay in the result beside the fault.
  if (result.whole && Crc32(result.bytes) != member.crc) {
    result.fault = "its bytes do not match their checksum: the pack is damaged";
  }
  return result;
}

}  // namespace arena
