#pragma once

// Texts the benchmarks read or type into, made without any window: a large
// document of arena entries, or one long line.

#include <cstddef>
#include <string>

namespace bench {

// Entry number n, with CR LF breaks, at the end of text.
inline void AppendEntry(std::string& text, std::size_t n) {
  const std::string number = std::to_string(n);
  text.append("{\r\nmap           \"arena").append(number).append("\"\r\n");
  text.append("bots          \"desann tavion luke kyle \"\r\n");
  text.append("longname      \"Arena number ").append(number).append("\"\r\n");
  text.append("fraglimit     \"20\"\r\n");
  text.append("type          \"ffa team ctf \"\r\n}\r\n");
}

// Whole arena entries, numbered so that no two entries are the same, up to
// `megabytes` MiB.
inline std::string MakeDocument(double megabytes) {
  const std::size_t target = std::size_t(megabytes * 1024 * 1024);
  std::string text;
  text.reserve(target + 256);
  for (std::size_t n = 0; text.size() < target; ++n) {
    AppendEntry(text, n);
  }
  return text;
}

// One line of `megabytes` MiB and no line break, in words of seven letters.
inline std::string OneLongLine(double megabytes) {
  std::string line(std::size_t(megabytes * 1024 * 1024), 'a');
  for (std::size_t i = 7; i < line.size(); i += 8) {
    line[i] = ' ';
  }
  return line;
}

}  // namespace bench
