#pragma once

// Unpacking a pack member's deflated bytes, and the checksum a zip keeps of
// them. The game reads at most a few kilobytes of any member, so a small
// decoder of our own does here what a general library would, at a tenth of
// the size it adds to the Windows program.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace arena {

enum class InflateEnd {
  kWhole,       // the last block ended
  kOutputFull,  // a byte was due with `limit` bytes already out
  kInputShort,  // the packed bytes ran out before the last block ended
  kDamaged,     // the packed bytes break the format
};

// Unpacks raw deflated bytes (no header), asking `more` for the next piece of
// them until it gives an empty one, and appends at most `limit` bytes to `out`.
InflateEnd Inflate(const std::function<std::string_view()>& more, std::size_t limit,
                   std::string& out);

// The zip's CRC-32 of `bytes`.
std::uint32_t Crc32(std::string_view bytes);

}  // namespace arena
