// The pack reader against sound and hostile archives: every fault is a clear
// problem for the pack or the member, and none costs more than the directory
// and the game's limit.

#include "arena/pack.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/zip_writer.h"

namespace {

using testing_support::StringAccess;
using testing_support::WriteZip;
using testing_support::Zip;
using testing_support::ZipMember;

const std::string kArena = "{\nmap \"mp/a\"\nlongname \"A\"\n}\n";

// The first member is deflated and the second stored. HostilePack reads members[0] alone, so rows
// that damage packed data need the deflated one to come first.
Zip SoundPack() {
  return WriteZip({{"scripts/a.arena", kArena, true}, {"maps/mp/a.bsp", "level", false}});
}

struct HostileCase {
  std::string what;
  std::function<void(Zip&)> spoil;
  std::string directoryFault;  // the whole pack is skipped
  std::string memberFault;     // else the first member cannot be read
};

// GoogleTest finds this by argument type; without it a failing row, which holds a std::function,
// would print as raw bytes.
void PrintTo(const HostileCase& row, std::ostream* out) {
  *out << row.what;
}

class HostilePack : public testing::TestWithParam<HostileCase> {};

TEST_P(HostilePack, GivesItsProblemAndNothingElse) {
  const HostileCase& row = GetParam();
  Zip zip = SoundPack();
  row.spoil(zip);
  StringAccess pack(zip.bytes);
  const arena::PackDirectory directory = arena::ReadPackDirectory(pack);
  EXPECT_EQ(directory.fault, row.directoryFault);
  // A faulty directory must hand out no members, and the return keeps members[0] below from being
  // taken from an empty list.
  if (!directory.fault.empty()) {
    EXPECT_TRUE(directory.members.empty());
    return;
  }
  ASSERT_EQ(directory.members.size(), 2u);
  const arena::MemberBytes read = arena::ReadPackMember(pack, directory.members[0]);
  EXPECT_EQ(read.fault, row.memberFault);
  // Only the sound row has both faults empty. It shows that the other rows fail through their own
  // edit and not through the pack they start from.
  if (row.memberFault.empty()) {
    EXPECT_EQ(read.bytes, kArena);
    EXPECT_TRUE(read.whole);
  }
}

const std::string kNoEnd =
    "it is not a zip archive, or it is cut short: its directory's end is missing";
// Expected for a packed size of 1000000 in the directory and also for an extra length of 60000 in
// the local header, so the reader has to count the local header's own lengths when it places the
// data.
const std::string kPastData =
    "its sizes point past the end of the pack's data: the pack lies about them";
const std::string kOverlap = "its data overlaps that of another member";

// Numbers added to z.end, directoryEntries and localHeaders are field positions in those zip
// records: end + 16 holds the directory's offset, entry + 24 a member's unpacked size. The text in
// what becomes part of the test's name, so it must be unique and keep to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, HostilePack,
    testing::Values(
        HostileCase{"sound", [](Zip&) {}, "", ""},
        HostileCase{"cut_by_one_byte", [](Zip& z) { z.bytes.pop_back(); }, kNoEnd, ""},
        HostileCase{"cut_in_half", [](Zip& z) { z.bytes.resize(z.bytes.size() / 2); }, kNoEnd, ""},
        HostileCase{"not_a_zip", [](Zip& z) { z.bytes = std::string(100, 'x'); }, kNoEnd, ""},
        HostileCase{"too_short", [](Zip& z) { z.bytes = "PK"; },
                    "it is not a zip archive: it is too short to hold a directory", ""},
        HostileCase{"directory_past_its_end", [](Zip& z) { z.Put32(z.end + 16, 0x00ffffff); },
                    "its directory lies past its end: the pack is cut short or damaged", ""},
        HostileCase{"zip64_count", [](Zip& z) { z.Put16(z.end + 10, 0xffff); },
                    "it is a zip64 archive, which the game cannot read", ""},
        HostileCase{"zip64_offset", [](Zip& z) { z.Put32(z.end + 16, 0xffffffff); },
                    "it is a zip64 archive, which the game cannot read", ""},
        HostileCase{"split_over_files", [](Zip& z) { z.Put16(z.end + 4, 1); },
                    "it is one part of an archive split over several files", ""},
        HostileCase{"lists_fewer_than_it_says",
                    [](Zip& z) {
                      // The end record holds the count twice, for this part and for the whole
                      // archive. Both go from 2 to 3, so they still agree and only the third entry
                      // is lacking.
                      z.Put16(z.end + 8, 3);
                      z.Put16(z.end + 10, 3);
                    },
                    "its directory is damaged: it lists fewer members than it says", ""},
        HostileCase{"name_runs_past_directory",
                    [](Zip& z) { z.Put16(z.directoryEntries[1] + 28, 0xfff0); },
                    "its directory is damaged: a member's name runs past its end", ""},
        HostileCase{"encrypted", [](Zip& z) { z.Put16(z.directoryEntries[0] + 8, 1); }, "",
                    "it is encrypted, which the game cannot read"},
        HostileCase{"unknown_method", [](Zip& z) { z.Put16(z.directoryEntries[0] + 10, 12); }, "",
                    "it is compressed by a method the game cannot read (method 12)"},
        HostileCase{"zip64_member", [](Zip& z) { z.Put32(z.directoryEntries[0] + 24, 0xffffffff); },
                    "", "it is stored as zip64, which the game cannot read"},
        HostileCase{"packed_size_past_data",
                    [](Zip& z) { z.Put32(z.directoryEntries[0] + 20, 1000000); }, "", kPastData},
        HostileCase{"local_extra_past_data", [](Zip& z) { z.Put16(z.localHeaders[0] + 28, 60000); },
                    "", kPastData},
        HostileCase{"overlapping_members", [](Zip& z) { z.Put32(z.directoryEntries[1] + 42, 0); },
                    "", kOverlap},
        HostileCase{"no_local_header", [](Zip& z) { z.bytes[z.localHeaders[0]] = 'X'; }, "",
                    "its local header is missing where the directory points"},
        HostileCase{"size_smaller_than_data",
                    [](Zip& z) { z.Put32(z.directoryEntries[0] + 24, 5); }, "",
                    "it unpacks to " + std::to_string(kArena.size()) +
                        " bytes, not the 5 its directory says"},
        HostileCase{"checksum_wrong", [](Zip& z) { z.Put32(z.directoryEntries[0] + 16, 12345); },
                    "", "its bytes do not match their checksum: the pack is damaged"},
        HostileCase{"packed_data_cut", [](Zip& z) { z.Put32(z.directoryEntries[0] + 20, 3); }, "",
                    "its packed data is cut short"},
        HostileCase{"packed_data_damaged",
                    [](Zip& z) {
                      // A local header has 30 fixed bytes and then the name, here 15 characters,
                      // so the packed data starts 45 bytes in. This holds while the member has no
                      // extra field.
                      const std::size_t data =
                          z.localHeaders[0] + 30 + std::string("scripts/a.arena").size();
                      // The low three bits of the first deflate byte give the final flag and the
                      // block type; 0xff selects the reserved type 3, which no inflater accepts.
                      z.bytes[data] = static_cast<char>(0xff);
                    },
                    "", "its packed data is damaged"}),
    [](const testing::TestParamInfo<HostileCase>& info) { return info.param.what; });

TEST(PackNames, ThatLeaveThePackAreRefused) {
  for (const std::string name : {"../scripts/a.arena", "scripts/../../a.arena", "/scripts/a.arena",
                                 "\\scripts\\a.arena", "C:/scripts/a.arena", "scripts\\..\\a"}) {
    StringAccess pack(WriteZip({{name, kArena, true}}).bytes);
    const arena::PackDirectory directory = arena::ReadPackDirectory(pack);
    ASSERT_EQ(directory.members.size(), 1u) << name;
    EXPECT_EQ(directory.members[0].fault,
              "its name is absolute or climbs out of the pack with \"..\"")
        << name;
  }
  // Two dots only count as climbing when they are a whole path part: "..a.arena" merely begins
  // with them and stays a good name.
  StringAccess pack(WriteZip({{"scripts/..a.arena", kArena, true}}).bytes);
  EXPECT_EQ(arena::ReadPackDirectory(pack).members[0].fault, "");
}

TEST(PackNames, EveryCutOfAPackIsReadWithoutHarm) {
  const Zip zip = SoundPack();
  // Stops one short of the full size, which would be sound. Every shorter cut loses part of the
  // end record, so each must give a directory fault, the empty pack included.
  for (std::size_t size = 0; size < zip.bytes.size(); ++size) {
    StringAccess pack(zip.bytes.substr(0, size));
    const arena::PackDirectory directory = arena::ReadPackDirectory(pack);
    EXPECT_FALSE(directory.fault.empty()) << size;
  }
}

// A member that unpacks to far more than the game reads costs only the
// game's limit, whether it is a bomb of zeros, stored whole or padded with
// empty blocks.
TEST(PackLimits, LargeMembersCostOnlyTheGamesLimit) {
  const std::string zeros(4 << 20, '\0');
  Zip bomb = WriteZip({{"scripts/bomb.arena", zeros, true}});
  StringAccess pack(bomb.bytes);
  const arena::PackDirectory directory = arena::ReadPackDirectory(pack);
  ASSERT_EQ(directory.members.size(), 1u);
  // Leaves the directory's own reads out of the count, so the bound below is on the member alone.
  pack.bytesRead = 0;
  const arena::MemberBytes read = arena::ReadPackMember(pack, directory.members[0]);
  EXPECT_EQ(read.fault, "");
  EXPECT_FALSE(read.whole);
  EXPECT_EQ(read.bytes.size(), arena::kLargestMemberRead);
  EXPECT_LT(pack.bytesRead, 64u << 10);

  StringAccess stored(WriteZip({{"scripts/big.arena", std::string(100000, 'x'), false}}).bytes);
  const arena::MemberBytes storedRead =
      arena::ReadPackMember(stored, arena::ReadPackDirectory(stored).members[0]);
  EXPECT_EQ(storedRead.fault, "");
  EXPECT_FALSE(storedRead.whole);
  EXPECT_EQ(storedRead.bytes.size(), arena::kLargestMemberRead);

  // Empty stored blocks, none final: a stream that never ends.
  std::string padding;
  // Each block is a header byte of 0 (not final, stored), a length of 0 and its complement 0xffff:
  // 5 bytes in and nothing out, 500000 bytes in all. The explicit 5 is needed because the literal
  // begins with a NUL and would otherwise give an empty string.
  for (int i = 0; i < 100000; ++i) {
    padding += std::string("\x00\x00\x00\xff\xff", 5);
  }
  Zip padded = WriteZip({{"scripts/pad.arena", padding, false}});
  // Written as stored so that the blocks go in untouched, then relabelled as method 8, deflate.
  // Only the directory entry changes, so the reader must take the method from there.
  padded.Put16(padded.directoryEntries[0] + 10, 8);
  padded.Put32(padded.directoryEntries[0] + 24, 10);
  StringAccess paddedPack(padded.bytes);
  const arena::PackDirectory paddedDirectory = arena::ReadPackDirectory(paddedPack);
  ASSERT_EQ(paddedDirectory.members.size(), 1u);
  paddedPack.bytesRead = 0;
  EXPECT_EQ(arena::ReadPackMember(paddedPack, paddedDirectory.members[0]).fault,
            "its packed data is padded far beyond what it holds");
  // The 100 spare bytes cover what is read besides packed data, such as the local header of 30
  // bytes and its 17-byte name.
  EXPECT_LE(paddedPack.bytesRead, arena::kLargestDeflatedRead + 100);
}

// The end record is looked for in the pack's last kilobyte first, then as
// far back as the longest comment reaches.
TEST(PackLimits, AnEndRecordWithACommentIsFound) {
  // A comment of 5 leaves the record within the last kilobyte, 2000 pushes it out of there, and
  // 0xffff is the most the 16-bit length field can state.
  for (const std::size_t length : {5, 2000, 0xffff}) {
    Zip zip = SoundPack();
    zip.Put16(zip.end + 20, static_cast<std::uint16_t>(length));
    zip.bytes += std::string(length, 'c');
    StringAccess pack(zip.bytes);
    EXPECT_EQ(arena::ReadPackDirectory(pack).members.size(), 2u) << length;
  }
}

}  // namespace
