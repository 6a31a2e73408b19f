// dump: the delivered bytes of each requested frame on standard output.
#include <cstdio>
#include <vector>

#include "commands.h"
#include "output_file.h"
#include "session_setup.h"

namespace bvhost {
namespace {

// Write hands the 32-bit colours and palette entries to fwrite straight from memory, without
// swapping bytes, so the host's order becomes the output's.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "frames are written in the process's own byte order");

constexpr size_t kOutputBuffer = 1 << 20;
constexpr size_t kPaletteBytes = 256 * sizeof(uint32_t);

Status Write(const void* data, size_t size) {
  if (size != 0 && std::fwrite(data, 1, size, stdout) != size) return StandardOutputFailed();
  return Status::Ok();
}

Status DumpFrame(OpenAnimation& animation, const Options& options, int32_t index) {
  DeliveredFrame frame = animation.Load(index, options.eightBit);
  if (!frame.delivered()) return FrameMissing(index, options.input);
  size_t pixels = animation.pixelCount();
  if (!options.eightBit) return Write(frame.colours(), pixels * sizeof(uint32_t));
  // Indices come first, then the palette, which is skipped once the indices fail. A 640x480 frame
  // takes 307200 + 1024 bytes.
  Status status = Write(frame.indices(), pixels);
  return status.ok() ? Write(PaletteToWrite(frame), kPaletteBytes) : status;
}

}  // namespace

Status RunDump(const Options& options) {
  Status status = CheckBinaryStandardOutput("dump's binary frames");
  Playback playback;
  std::vector<int32_t> frames;
  if (status.ok()) status = StartSelection(options, options.input, &playback, &frames);
  if (!status.ok()) return status;

  // Static because stdout keeps using this buffer after RunDump returns, up to its last flush at
  // exit; a local one would be gone by then.
  static std::vector<char> buffer(kOutputBuffer);
  std::setvbuf(stdout, buffer.data(), _IOFBF, buffer.size());
  for (int32_t index : frames) {
    status = DumpFrame(*playback.animation, options, index);
    if (!status.ok()) break;
  }
  // Flushed even after a failed frame, so the frames before it still go out; the first failure is
  // the one reported.
  if (std::fflush(stdout) != 0 && status.ok()) status = StandardOutputFailed();
  return status;
}

}  // namespace bvhost
