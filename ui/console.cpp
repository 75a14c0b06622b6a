// What the console does alike on every system.

#include <algorithm>

#include "ui/console.h"

namespace ui {

document::FileStart ReadKeepingStart(
    std::size_t limit, const std::function<std::size_t(char* into, std::size_t room)>& readSome) {
  document::FileStart start;
  start.bytes.resize(limit);
  std::string rest(65536, '\0');
  for (;;) {
    const std::size_t kept = static_cast<std::size_t>(std::min<std::uint64_t>(start.size, limit));
    // Past the limit the bytes go to a scratch buffer, overwritten each time; asking for zero
    // bytes instead could return 0 and end the count early.
    const std::size_t got = kept < limit ? readSome(start.bytes.data() + kept, limit - kept)
                                         : readSome(rest.data(), rest.size());
    if (got == 0) {
      break;
    }
    start.size += got;
  }
  // With a limit of 100, 10 bytes read leave 10, and 500 leave 100 while size stays 500.
  start.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(start.size, limit)));
  return start;
}

}  // namespace ui
