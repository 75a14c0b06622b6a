/*
 * Builds a zip archive in one string and notes where each record begins, so that a caller can
 * overwrite fields with Zip's Put16 and Put32 after WriteZip returns. WriteZip lays down each
 * member's local header and data first, then the directory, then the end record, and calls
 * RawDeflate for members that ask for compression. StringAccess serves bytes from memory through
 * the arena::RandomAccess interface and counts what is read. MemoryFolder wraps a list of files so
 * that each open yields a fresh StringAccess.
 */
#pragma once

// A small zip writer for tests that make packs at test time: members stored
// or deflated, and the offsets of each record, so a test can spoil one field
// and see what the reader makes of it.

#include <zlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "arena/install.h"
#include "arena/pack.h"

namespace testing_support {

struct ZipMember {
  std::string name;
  std::string bytes;
  bool deflate = true;
};

struct Zip {
  std::string bytes;
  // Both lists run in the order of the members given to WriteZip, so index i in either belongs to
  // members[i].
  std::vector<std::size_t> localHeaders;      // offset of each member's local header
  std::vector<std::size_t> directoryEntries;  // offset of each member's directory entry
  std::size_t end = 0;                        // offset of the end record

  // Overwrites in place, low byte first as zip stores its numbers: 0x1234 becomes 34 12. Both
  // bytes must already exist, and nothing else in the archive is adjusted to match.
  void Put16(std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xff);
    bytes[at + 1] = static_cast<char>(value >> 8);
  }
  void Put32(std::size_t at, std::uint32_t value) {
    Put16(at, static_cast<std::uint16_t>(value & 0xffff));
    Put16(at + 2, static_cast<std::uint16_t>(value >> 16));
  }
};

inline std::string RawDeflate(std::string_view bytes) {
  z_stream stream{};
  // Negative window bits leave out the zlib header and trailer, which a zip member's deflated data
  // does not carry.
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // The bound covers the worst case, so a single Z_FINISH call has room for the whole result; the
  // string is cut to the real length afterwards.
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

inline Zip WriteZip(const std::vector<ZipMember>& members) {
  Zip zip;
  // Gathered apart because the directory must follow the last member's data. Offsets into it stay
  // relative until that position is known.
  std::string directory;
  const auto add16 = [](std::string& to, std::uint32_t v) {
    to += static_cast<char>(v & 0xff);
    to += static_cast<char>((v >> 8) & 0xff);
  };
  const auto add32 = [&](std::string& to, std::uint32_t v) {
    add16(to, v & 0xffff);
    add16(to, v >> 16);
  };
  std::vector<std::size_t> entryOffsets;
  for (const ZipMember& member : members) {
    const std::string packed = member.deflate ? RawDeflate(member.bytes) : member.bytes;
    // The checksum covers the unpacked bytes, even for a deflated member.
    const auto crc =
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(member.bytes.data()),
                                         static_cast<uInt>(member.bytes.size())));
    const std::uint16_t method = member.deflate ? 8 : 0;
    const std::size_t local = zip.bytes.size();
    zip.localHeaders.push_back(local);
    // The local header takes 30 bytes before the name: method at offset 8, CRC at 14, packed size
    // at 18, plain size at 22, name length at 26.
    add32(zip.bytes, 0x04034b50);
    add16(zip.bytes, 20);
    add16(zip.bytes, 0);
    add16(zip.bytes, method);
    add32(zip.bytes, 0);
    add32(zip.bytes, crc);
    add32(zip.bytes, static_cast<std::uint32_t>(packed.size()));
    add32(zip.bytes, static_cast<std::uint32_t>(member.bytes.size()));
    add16(zip.bytes, static_cast<std::uint16_t>(member.name.size()));
    add16(zip.bytes, 0);
    zip.bytes += member.name;
    zip.bytes += packed;

    entryOffsets.push_back(directory.size());
    // The directory entry takes 46 bytes before the name: method at offset 10, CRC at 16, sizes at
    // 20 and 24, local header offset at 42.
    add32(directory, 0x02014b50);
    add16(directory, 20);
    add16(directory, 20);
    add16(directory, 0);
    add16(directory, method);
    add32(directory, 0);
    add32(directory, crc);
    add32(directory, static_cast<std::uint32_t>(packed.size()));
    add32(directory, static_cast<std::uint32_t>(member.bytes.size()));
    add16(directory, static_cast<std::uint16_t>(member.name.size()));
    add16(directory, 0);
    add16(directory, 0);
    add16(directory, 0);
    add16(directory, 0);
    add32(directory, 0);
    add32(directory, static_cast<std::uint32_t>(local));
    directory += member.name;
  }
  const std::size_t directoryOffset = zip.bytes.size();
  // One stored member "a" of 3 bytes takes 30 + 1 + 3 = 34 bytes, so its directory entry, at
  // relative offset 0, lands at 34.
  for (std::size_t offset : entryOffsets) {
    zip.directoryEntries.push_back(directoryOffset + offset);
  }
  zip.bytes += directory;
  zip.end = zip.bytes.size();
  add32(zip.bytes, 0x06054b50);
  add16(zip.bytes, 0);
  add16(zip.bytes, 0);
  add16(zip.bytes, static_cast<std::uint16_t>(members.size()));
  add16(zip.bytes, static_cast<std::uint16_t>(members.size()));
  add32(zip.bytes, static_cast<std::uint32_t>(directory.size()));
  add32(zip.bytes, static_cast<std::uint32_t>(directoryOffset));
  add16(zip.bytes, 0);
  return zip;
}

// Bytes held in memory, read as a file would be.
class StringAccess : public arena::RandomAccess {
 public:
  explicit StringAccess(std::string bytes) : bytes_(std::move(bytes)) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  std::string Read(std::uint64_t offset, std::size_t length) override {
    // Reading at or past the end gives an empty string and counts nothing; substr would throw for
    // an offset past the end.
    if (offset >= bytes_.size()) {
      return {};
    }
    // Counts bytes delivered, not bytes asked for: 10 requested at offset 2 of 5 bytes adds 3.
    bytesRead += std::min<std::size_t>(length, bytes_.size() - offset);
    return bytes_.substr(static_cast<std::size_t>(offset), length);
  }
  std::size_t bytesRead = 0;

 private:
  std::string bytes_;
};

// A data folder held in memory: each file's name and bytes.
inline arena::DataFolder MemoryFolder(std::string name,
                                      std::vector<std::pair<std::string, std::string>> files) {
  // Shared with the open callback, which outlives this call and needs the bytes each time a file
  // is opened.
  auto held = std::make_shared<std::vector<std::pair<std::string, std::string>>>(std::move(files));
  arena::DataFolder folder;
  folder.name = std::move(name);
  for (const auto& file : *held) {
    folder.files.push_back(file.first);
  }
  // The index follows the order of folder.files and must be within it. The error string is left
  // untouched.
  folder.open = [held](std::size_t index, std::string&) -> std::unique_ptr<arena::RandomAccess> {
    return std::make_unique<StringAccess>((*held)[index].second);
  };
  return folder;
}

}  // namespace testing_support
