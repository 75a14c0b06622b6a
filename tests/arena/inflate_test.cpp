// The pack reader's own inflater: what it makes of streams an encoder wrote,
// of small streams written by hand to reach each kind of block and fault, and
// where it stops when the bytes or the room run out.

#include "arena/inflate.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/support/zip_writer.h"

namespace {

using arena::InflateEnd;

struct Unpacked {
  InflateEnd end;
  std::string bytes;
};

// Hands the packed bytes over in pieces of `piece` bytes, so that every
// field of the format is met cut across two pieces somewhere.
Unpacked Unpack(std::string_view packed, std::size_t limit, std::size_t piece = 3) {
  Unpacked result{InflateEnd::kDamaged, "kept"};
  std::size_t at = 0;
  result.end = arena::Inflate(
      [&] {
        const std::string_view next = packed.substr(at, piece);
        at += next.size();
        return next;
      },
      limit, result.bytes);
  // What `out` held before is left as it was.
  EXPECT_EQ(result.bytes.substr(0, 4), "kept");
  result.bytes.erase(0, 4);
  return result;
}

TEST(Inflate, ReadsEachKindOfBlockAndRefusesWhatBreaksTheFormat) {
  struct Case {
    const char* name;
    std::string packed;
    InflateEnd end;
    std::string bytes;
  };
  const Case cases[] = {
      {"stored",
       std::string("\x01\x03\x00\xFC\xFF"
                   "abc",
                   8),
       InflateEnd::kWhole, "abc"},
      {"fixed, empty", std::string("\x03\x00", 2), InflateEnd::kWhole, ""},
      {"fixed, a literal and a match", std::string("\x4B\x04\x02\x00", 4), InflateEnd::kWhole,
       "aaaa"},
      {"stored, lengths that disagree", std::string("\x01\x03\x00\x00\x00", 5),
       InflateEnd::kDamaged, ""},
      {"a block type that does not exist", "\x07", InflateEnd::kDamaged, ""},
      {"a match reaching before the first byte", std::string("\x03\x02", 2), InflateEnd::kDamaged,
       ""},
      {"nothing at all", "", InflateEnd::kInputShort, ""},
      {"stored, cut inside its bytes",
       std::string("\x01\x03\x00\xFC\xFF"
                   "ab",
                   7),
       InflateEnd::kInputShort, "ab"},
      {"fixed, cut before its end", "\x4B\x04", InflateEnd::kInputShort, "a"},
  };
  for (const Case& c : cases) {
    const Unpacked unpacked = Unpack(c.packed, 100);
    EXPECT_EQ(unpacked.end, c.end) << c.name;
    EXPECT_EQ(unpacked.bytes, c.bytes) << c.name;
  }
}

TEST(Inflate, UnpacksWhatAnEncoderWroteAndStopsAtTheLimit) {
  std::string text;
  for (int n = 0; text.size() < 20000; ++n) {
    text += "{\r\nmap \"ffa" + std::to_string(n % 37) + "\"\r\ntype \"ffa tdm\"\r\n}\r\n";
  }
  const std::string packed = testing_support::RawDeflate(text);
  for (const std::size_t piece : {std::size_t(1), std::size_t(7), packed.size()}) {
    const Unpacked whole = Unpack(packed, text.size(), piece);
    EXPECT_EQ(whole.end, InflateEnd::kWhole) << piece;
    EXPECT_TRUE(whole.bytes == text) << piece;

    const Unpacked cut = Unpack(packed, 8193, piece);
    EXPECT_EQ(cut.end, InflateEnd::kOutputFull) << piece;
    EXPECT_TRUE(cut.bytes == text.substr(0, 8193)) << piece;

    const Unpacked shortOf =
        Unpack(std::string_view(packed).substr(0, packed.size() - 1), text.size(), piece);
    EXPECT_EQ(shortOf.end, InflateEnd::kInputShort) << piece;
  }
  // One literal short of the end: the room runs out, not the bytes.
  const Unpacked full = Unpack(std::string("\x4B\x04\x02\x00", 4), 3);
  EXPECT_EQ(full.end, InflateEnd::kOutputFull);
  EXPECT_EQ(full.bytes, "aaa");
}

TEST(Crc32, MatchesTheChecksumZipFilesCarry) {
  EXPECT_EQ(arena::Crc32(""), 0u);
  EXPECT_EQ(arena::Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(arena::Crc32(std::string(1, '\xFF')), 0xFF000000u);
}

}  // namespace
