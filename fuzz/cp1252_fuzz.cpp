// Checks the code page 1252 conversions on arbitrary bytes and on arbitrary
// UTF-16 text built from the same input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/cp1252.h"

namespace {

using namespace cp1252;

// Aborts instead of returning a failure, so that the fuzzer stops at the broken property and keeps
// the input that broke it.
void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "cp1252 property broken: %s\n", what);
    std::abort();
  }
}

bool IsHigh(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLow(char16_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// Raw 16-bit units would almost never hit the page or form surrogate pairs,
// so the top bits of a lead byte pick the neighbourhood a unit comes from.
std::u16string TextFrom(const std::uint8_t* data, std::size_t size) {
  static constexpr char16_t kBlocks[] = {0x0000, 0x0100, 0x0200, 0x2000};
  std::u16string text;
  std::size_t i = 0;
  // Each unit takes two bytes and an odd last byte goes unused. The test adds to i because size -
  // 1 would wrap around on empty input.
  while (i + 1 < size) {
    const std::uint8_t lead = data[i++];
    const std::uint8_t next = data[i++];
    switch (lead >> 6) {
      case 0:
        text.push_back(DecodeByte(next));
        break;
      case 1:
        // Six bits of lead and five of next fill the eleven bits under 0xD800, so the unit is
        // always a surrogate: with next 0, lead 0x40 gives the high 0xD800 and lead 0x60 the low
        // 0xDC00.
        text.push_back(static_cast<char16_t>(0xD800 | ((lead & 0x3F) << 5) | (next & 0x1F)));
        break;
      case 2:
        // Lead 0x83 with next 0xAC gives 0x2000 | 0xAC = 0x20AC, the euro sign.
        text.push_back(static_cast<char16_t>(kBlocks[lead & 3] | next));
        break;
      default:
        text.push_back(static_cast<char16_t>(((lead & 0x3F) << 10) ^ (next << 2) ^ lead));
        break;
    }
  }
  return text;
}

void CheckBytes(std::string_view bytes) {
  const std::u16string text = Decode(bytes);
  Check(text.size() == bytes.size(), "Decode keeps the length");
  Check(Encode(text) == bytes, "bytes survive Decode then Encode");
  std::u16string copy = text;
  Check(!Sanitize(copy), "decoded bytes need no sanitizing");
}

void CheckText(const std::u16string& text) {
  const std::string bytes = Encode(text);
  std::size_t characters = 0;
  // The loop header counts characters, also after continue, while the body moves i by one unit or
  // by two for a pair.
  for (std::size_t i = 0; i < text.size(); ++characters) {
    const bool pair = IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1]);
    Check(characters < bytes.size(), "Encode gives a byte for every character");
    const char byte = bytes[characters];
    if (pair) {
      Check(byte == '?', "a surrogate pair becomes '?'");
      i += 2;
      continue;
    }
    if (Representable(text[i])) {
      // The cast keeps bytes of 0x80 and above from turning negative where char is signed.
      Check(DecodeByte(static_cast<unsigned char>(byte)) == text[i], "page characters survive");
    } else {
      Check(byte == '?', "characters outside the page become '?'");
    }
    ++i;
  }
  Check(bytes.size() == characters, "one byte per character");

  std::u16string sanitized = text;
  const bool changed = Sanitize(sanitized);
  Check(changed == (sanitized != text), "Sanitize reports whether it changed the text");
  Check(sanitized == Decode(bytes), "Sanitize shows what Encode will save");
  // This holds one way only: unchanged text may have a '?' of its own.
  Check(!changed || bytes.find('?') != std::string::npos, "a change always leaves a '?'");
  Check(!Sanitize(sanitized), "sanitized text stays as it is");
  if (!changed) {
    Check(Decode(bytes) == text, "representable text survives Encode then Decode");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckText(TextFrom(data, size));
  return 0;
}
