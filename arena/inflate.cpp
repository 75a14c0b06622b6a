#include "arena/inflate.h"

#include <array>

namespace arena {
namespace {

// Thrown inside the decoder only, to leave it from any depth with its end.
struct Stop {
  InflateEnd end;
};

// A canonical code: how many codes each length has, and the symbols sorted
// by code. Decoded a bit at a time, which is quick enough for the few
// kilobytes a member is read to.
struct Code {
  std::array<std::uint16_t, 16> count{};
  std::array<std::uint16_t, 320> symbol{};
};

// Builds the code of `lengths`. A set of lengths that claims more codes than
// there are is damaged; so is one that leaves codes unused, unless it has
// none at all (a block without distances) or, where `loneBitAllowed`, a
// single code of one bit (an encoder's way to write a lone distance).
void Build(Code& code, const std::uint8_t* lengths, int symbols, bool loneBitAllowed) {
  code.count.fill(0);
  for (int s = 0; s < symbols; ++s) {
    ++code.count[lengths[s]];
  }
  code.count[0] = 0;
  int left = 1;
  int longest = 0;
  for (int length = 1; length < 16; ++length) {
    left = left * 2 - code.count[length];
    if (left < 0) {
      throw Stop{InflateEnd::kDamaged};
    }
    if (code.count[length] != 0) {
      longest = length;
    }
  }
  if (left > 0 && longest != 0 && !(loneBitAllowed && longest == 1)) {
    throw Stop{InflateEnd::kDamaged};
  }
  std::array<std::uint16_t, 16> next{};
  for (int length = 1; length < 15; ++length) {
    next[length + 1] = std::uint16_t(next[length] + code.count[length]);
  }
  for (int s = 0; s < symbols; ++s) {
    if (lengths[s] != 0) {
      code.symbol[next[lengths[s]]++] = std::uint16_t(s);
    }
  }
}

class Decoder {
 public:
  Decoder(const std::function<std::string_view()>& more, std::size_t limit, std::string& out)
      : more_(more), limit_(limit), out_(out), start_(out.size()) {}

  void Run() {
    bool last = false;
    while (!last) {
      last = Bits(1) != 0;
      switch (Bits(2)) {
        case 0:
          Stored();
          break;
        case 1:
          Fixed();
          break;
        case 2:
          Dynamic();
          break;
        default:
          throw Stop{InflateEnd::kDamaged};
      }
    }
  }

 private:
  unsigned Bits(int wanted) {
    while (held_ < wanted) {
      held_bits_ |= std::uint32_t(NextByte()) << held_;
      held_ += 8;
    }
    const unsigned value = held_bits_ & ((1u << wanted) - 1);
    held_bits_ >>= wanted;
    held_ -= wanted;
    return value;
  }

  std::uint8_t NextByte() {
    while (at_ == piece_.size()) {
      piece_ = more_();
      at_ = 0;
      if (piece_.empty()) {
        throw Stop{InflateEnd::kInputShort};
      }
    }
    return std::uint8_t(piece_[at_++]);
  }

  void Put(char byte) {
    if (out_.size() - start_ == limit_) {
      throw Stop{InflateEnd::kOutputFull};
    }
    out_.push_back(byte);
  }

  int Decode(const Code& code) {
    int value = 0;  // the bits so far, first bit highest
    int first = 0;  // the first code of this length
    int index = 0;  // where this length's symbols start
    for (int length = 1; length < 16; ++length) {
      value |= int(Bits(1));
      const int count = code.count[length];
      if (value - first < count) {
        return code.symbol[index + value - first];
      }
      index += count;
      first = (first + count) << 1;
      value <<= 1;
    }
    throw Stop{InflateEnd::kDamaged};  // bits no code of an incomplete set has
  }

  void Stored() {
    held_bits_ = 0;  // the rest of the byte the header ended in
    held_ = 0;
    const unsigned length = Bits(16);
    if ((length ^ Bits(16)) != 0xFFFF) {
      throw Stop{InflateEnd::kDamaged};
    }
    for (unsigned i = 0; i < length; ++i) {
      Put(char(NextByte()));
    }
  }

  void Fixed() {
    static const auto codes = [] {
      std::array<std::uint8_t, 288> lengths{};
      for (int s = 0; s < 288; ++s) {
        lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
      }
      std::array<Code, 2> built;
      Build(built[0], lengths.data(), 288, false);
      // All 32 distances have codes; the two past the table are refused
      // when they are met.
      lengths.fill(5);
      Build(built[1], lengths.data(), 32, false);
      return built;
    }();
    Symbols(codes[0], codes[1]);
  }

  void Dynamic() {
    const int literals = int(Bits(5)) + 257;
    const int distances = int(Bits(5)) + 1;
    const int lengthCodes = int(Bits(4)) + 4;
    if (literals > 286 || distances > 30) {
      throw Stop{InflateEnd::kDamaged};
    }
    static constexpr std::uint8_t kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                11, 4,  12, 3, 13, 2, 14, 1, 15};
    std::array<std::uint8_t, 320> lengths{};
    for (int i = 0; i < lengthCodes; ++i) {
      lengths[kOrder[i]] = std::uint8_t(Bits(3));
    }
    Code code;
    Build(code, lengths.data(), 19, false);
    lengths.fill(0);
    for (int at = 0; at < literals + distances;) {
      const int symbol = Decode(code);
      if (symbol < 16) {
        lengths[at++] = std::uint8_t(symbol);
        continue;
      }
      std::uint8_t repeated = 0;
      int times = 0;
      if (symbol == 16) {
        if (at == 0) {
          throw Stop{InflateEnd::kDamaged};
        }
        repeated = lengths[at - 1];
        times = 3 + int(Bits(2));
      } else if (symbol == 17) {
        times = 3 + int(Bits(3));
      } else {
        times = 11 + int(Bits(7));
      }
      if (at + times > literals + distances) {
        throw Stop{InflateEnd::kDamaged};
      }
      while (times-- > 0) {
        lengths[at++] = repeated;
      }
    }
    if (lengths[256] == 0) {
      throw Stop{InflateEnd::kDamaged};  // a block that could never end
    }
    Code literal;
    Code distance;
    Build(literal, lengths.data(), literals, true);
    Build(distance, lengths.data() + literals, distances, true);
    Symbols(literal, distance);
  }

  void Symbols(const Code& literal, const Code& distance) {
    static constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static constexpr std::uint16_t kDistanceBase[30] = {
        1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static constexpr std::uint8_t kDistanceExtra[30] = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                        4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                        9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    for (;;) {
      const int symbol = Decode(literal);
      if (symbol < 256) {
        Put(char(symbol));
        continue;
      }
      if (symbol == 256) {
        return;
      }
      if (symbol > 285) {
        throw Stop{InflateEnd::kDamaged};
      }
      const unsigned length = kLengthBase[symbol - 257] + Bits(kLengthExtra[symbol - 257]);
      const int d = Decode(distance);
      if (d > 29) {
        throw Stop{InflateEnd::kDamaged};
      }
      const std::size_t back = kDistanceBase[d] + Bits(kDistanceExtra[d]);
      if (back > out_.size() - start_) {
        throw Stop{InflateEnd::kDamaged};  // before the member's first byte
      }
      for (unsigned i = 0; i < length; ++i) {
        Put(out_[out_.size() - back]);
      }
    }
  }

  const std::function<std::string_view()>& more_;
  const std::size_t limit_;
  std::string& out_;
  const std::size_t start_;
  std::string_view piece_;
  std::size_t at_ = 0;
  std::uint32_t held_bits_ = 0;
  int held_ = 0;
};

}  // namespace

InflateEnd Inflate(const std::function<std::string_view()>& more, std::size_t limit,
                   std::string& out) {
  try {
    Decoder(more, limit, out).Run();
    return InflateEnd::kWhole;
  } catch (const Stop& stop) {
    return stop.end;
  }
}

std::uint32_t Crc32(std::string_view bytes) {
  static constexpr auto kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) {
        c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      }
      table[n] = c;
    }
    return table;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : bytes) {
    crc = kTable[(crc ^ std::uint8_t(byte)) & 0xFF] ^ (crc >> 8);
  }
  return crc ^ 0xFFFFFFFFu;
}

}  // namespace arena
