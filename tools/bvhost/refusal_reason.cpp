/*
 * Explains a refused open by reading the file's header again and testing it step by step, the
 * first fault found giving the message. The magic is tested first, then the header fields, then a
 * memory request the host turned down, and last the place and size of the first frame chunk. When
 * every test passes, the message says only that the plug-in refuses the file.
 */
#include "refusal_reason.h"

#include <cstdint>
#include <cstdio>

#include "stated_header.h"

namespace bvhost {
namespace {

constexpr uint32_t kFliMagic = 0xAF11;
constexpr uint32_t kFlcMagic = 0xAF12;

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
  return text;
}

// "2104 bytes", "81920 bytes (80 KiB)", "2000000 bytes (2 MiB)".
std::string Bytes(uint64_t bytes) {
  std::string text = std::to_string(bytes) + " bytes";
  // Adding half a unit before the shift rounds to the nearest: 1600000 bytes are shown as 2 MiB,
  // where the shift alone would give 1.
  if (bytes >= (1u << 20)) return text + " (" + std::to_string((bytes + (1u << 19)) >> 20) + " MiB)";
  if (bytes >= 10 * 1024) return text + " (" + std::to_string((bytes + 512) >> 10) + " KiB)";
  return text;
}

// The memory the plug-in asked for and did not get: its chunk buffer comes
// from malloc, its canvas of width x height bytes from calloc.
std::string MemoryProblem(const StatedHeader& header, const RefusedRequest& refused) {
  std::string bytes = Bytes(refused.size);
  // The cast makes the product 64-bit, so large dimensions don't wrap before the comparison.
  uint64_t canvas = static_cast<uint64_t>(header.width) * header.height;
  // A zeroed request of another size is not taken for the canvas and gets the general wording at
  // the end.
  if (refused.zeroed && refused.size == canvas) {
    return "the plug-in could not get the " + bytes + " of its " + std::to_string(header.width) + "x" +
           std::to_string(header.height) + " canvas from the host";
  }
  if (!refused.zeroed) {
    return "the plug-in could not get the " + bytes + " of its chunk buffer, which holds the largest frame chunk, "
           "from the host";
  }
  return "the plug-in could not get " + bytes + " of memory from the host";
}

// Why the first frame chunk, at `first` after an optional prefix, does not
// fit the file; empty when it does.
std::string FirstChunkProblem(const std::string& path, const StatedHeader& header, const ChunkHeader& prefix) {
  bool hasPrefix = prefix.isPrefix();
  // The first frame chunk follows the 128-byte header directly, or the prefix chunk when there is
  // one: a prefix of 100 bytes puts it at byte 228.
  uint64_t first = StatedHeader::kSize + (hasPrefix ? static_cast<uint64_t>(prefix.size) : 0);
  std::string chunk =
      "the chunk of frame 0 of " + std::to_string(header.frames) + " (at byte " + std::to_string(first) + ")";
  if (hasPrefix && first > kLastPosition) {
    return "its prefix chunk (at byte 128) gives its size as " + std::to_string(prefix.size) +
           ", reaching past the end of any file, so no frame chunk lies in the file";
  }
  // Strictly greater: in a file of 228 bytes a prefix of 100 is complete and the next test reports
  // the missing frame chunk, while a prefix of 101 is cut short with 100 bytes present.
  if (hasPrefix && first > header.fileSize) {
    return "its prefix chunk (at byte 128) is cut short: its size is " + std::to_string(prefix.size) +
           " bytes, the file holds " + std::to_string(header.fileSize - StatedHeader::kSize) +
           " of them, and no frame chunk follows";
  }
  if (first >= header.fileSize) {
    return "the file ends " + std::string(hasPrefix ? "after its prefix chunk (at byte 128), " : "") + "before " + chunk;
  }
  ChunkHeader frame = ChunkHeader::Read(path, first);
  if (!frame.whole()) return chunk + " is cut short inside its 6-byte header";
  // A size with its top bit set reads as negative; it is printed unsigned, so -1 appears as
  // 4294967295.
  if (frame.size < 0) {
    return chunk + " gives its size as " + std::to_string(static_cast<uint32_t>(frame.size)) +
           ", more than the 2 GiB a chunk can have";
  }
  if (frame.size < kChunkHeaderSize) {
    return chunk + " gives its size as " + std::to_string(frame.size) + ", less than its own 6-byte header";
  }
  return std::string();
}

std::string HeaderCutShort(const StatedHeader& header) {
  return "the header is cut short, " + std::to_string(header.bytes.size()) + " of its 128 bytes";
}

// The reason in the order the plug-in meets it; empty when none is found.
std::string Problem(const std::string& path, const StatedHeader& header, const RefusedRequest& refused) {
  if (!header.fieldsWhole()) return HeaderCutShort(header);
  if (header.width == 0 || header.height == 0) {
    return "the header gives its frames a width of " + std::to_string(header.width) + " and a height of " +
           std::to_string(header.height) + ", and an animation without pixels is not opened";
  }
  // Comes before the chunk tests, since a request the host refused explains the failure even when
  // the chunks are in order.
  if (refused.size != 0) return MemoryProblem(header, refused);
  // With no frames stated there is no first chunk to test, so no reason is given.
  if (header.frames == 0) return std::string();
  std::string problem = FirstChunkProblem(path, header, ChunkHeader::Read(path, StatedHeader::kSize));
  // A header can have its fields whole and still end before byte 128. Any chunk problem then
  // follows from that, so the short header is reported instead.
  if (!problem.empty() && header.bytes.size() < StatedHeader::kSize) return HeaderCutShort(header);
  return problem;
}

}  // namespace

std::string RefusalReason(const std::string& path, const RefusedRequest& refused) {
  StatedHeader header = StatedHeader::Read(path);
  // The magic is in bytes 4 and 5, so fewer than six bytes can't hold it.
  if (header.bytes.size() < 6) {
    return path + " is not a FLIC file: it holds only " + std::to_string(header.bytes.size()) + " bytes";
  }
  if (header.magic != kFliMagic && header.magic != kFlcMagic) {
    return path + " is not a FLIC file: bytes 4 and 5 hold " + Hex(header.magic) + ", where FLI files have " +
           Hex(kFliMagic) + " and FLC files " + Hex(kFlcMagic);
  }
  std::string problem = Problem(path, header, refused);
  if (problem.empty()) return "the plug-in refuses " + path + ", although its header and first frame chunk fit the file";
  // "Damaged" is kept for faults in the file; after a refused memory request the file itself may
  // be in order.
  return path + (refused.size != 0 ? " is refused: " : " is damaged: ") + problem;
}

}  // namespace bvhost
