// Builds one menu level from the input and checks the access letters given to
// it: unique on the level, taken from the item's own caption, the first free
// one, and inserted without disturbing the rest of the caption.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/cp1252.h"
#include "vcl/access_keys.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "access key property broken: %s\n", what);
    std::abort();
  }
}

// Where char is signed, a letter above 0x7F would be negative and index outside `taken` without
// this cast.
unsigned char Byte(char c) {
  return static_cast<unsigned char>(c);
}

bool Eligible(char c) {
  return cp1252::IsLetter(Byte(c)) || cp1252::IsDigit(Byte(c));
}

bool Marked(std::string_view caption) {
  return vcl::AccessKeyPosition(caption) != std::string_view::npos;
}

// Each item is a flag byte (bit 0: hidden, bits 1 and 2 both set: separator,
// bits 3 to 7: caption length) followed by its caption bytes.
std::vector<vcl::MenuLevelItem> ItemsFrom(const std::uint8_t* data, std::size_t size) {
  std::vector<vcl::MenuLevelItem> items;
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t flags = data[i++];
    // The top five bits ask for 0 to 31 bytes, cut to what the input still has. A flag byte of
    // 0x28 gives a visible item, no separator, with a caption of up to 5 bytes.
    const std::size_t length = std::min<std::size_t>(flags >> 3, size - i);
    vcl::MenuLevelItem item;
    item.visible = (flags & 1) == 0;
    item.separator = (flags & 6) == 6;
    item.caption.assign(reinterpret_cast<const char*>(data + i), length);
    i += length;
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<vcl::MenuLevelItem> items = ItemsFrom(data, size);
  const std::vector<std::string> out = vcl::AssignAccessKeys(items);
  Check(out.size() == items.size(), "one caption per item");

  std::array<bool, 256> taken{};
  for (const vcl::MenuLevelItem& item : items) {
    // Visibility is not tested here: a hidden item's own mark still reserves its letter, while a
    // separator's does not.
    if (!item.separator && Marked(item.caption)) {
      taken[Byte(vcl::AccessKeyOf(item.caption))] = true;
    }
  }

  // Items are walked in order, with `taken` holding the marks present from the start plus each
  // letter given so far.
  for (std::size_t n = 0; n < items.size(); ++n) {
    const std::string& before = items[n].caption;
    const std::string& after = out[n];
    if (!items[n].visible || items[n].separator || Marked(before)) {
      Check(after == before, "skipped items keep their caption");
      continue;
    }
    // An unchanged caption is right only when every letter and digit in it is taken already; one
    // with none of them passes as well.
    if (after == before) {
      for (char c : before) {
        Check(!Eligible(c) || taken[cp1252::ToUpper(Byte(c))],
              "an item stays unmarked only when none of its letters is free");
      }
      continue;
    }
    Check(after.size() == before.size() + 1, "exactly one ampersand is added");
    // The position is that of the letter, one past its ampersand: "&File" gives 1, and erasing
    // index 0 restores "File".
    const std::size_t at = vcl::AccessKeyPosition(after);
    Check(at != std::string_view::npos && at >= 1 && after[at - 1] == '&', "the mark is readable");
    std::string unmarked = after;
    unmarked.erase(at - 1, 1);
    Check(unmarked == before, "removing the mark restores the caption");

    const char letter = after[at];
    Check(Eligible(letter), "only letters and digits are marked");
    const unsigned char upper = cp1252::ToUpper(Byte(letter));
    Check(Byte(vcl::AccessKeyOf(after)) == upper, "AccessKeyOf reads the upper-case letter");
    Check(cp1252::ToUpper(upper) == upper, "upper-casing is idempotent");
    Check(!taken[upper], "no letter is given twice on a level");
    // The ampersand shifts the letter by one, so it stands at `at - 1` in `before`, and the loop
    // covers only what precedes it. With `at` 3, indexes 0 and 1 are checked.
    for (std::size_t i = 0; i + 1 < at; ++i) {
      Check(!Eligible(before[i]) || taken[cp1252::ToUpper(Byte(before[i]))],
            "the first free letter is the one marked");
    }
    // Recorded only after the checks above, which need the letter to be still free.
    taken[upper] = true;
  }
  return 0;
}
