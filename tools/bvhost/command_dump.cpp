// dump: the delivered bytes of each requested frame on standard output.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <vector>

#include "commands.h"
#include "frame_list.h"
#include "session_setup.h"

namespace bvhost {
namespace {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "frames are written in the process's own byte order");

constexpr size_t kOutputBuffer = 1 << 20;
constexpr size_t kPaletteBytes = 256 * sizeof(uint32_t);

Status WriteFailed() {
  return Status::Fail(kExitOutput, std::string("cannot write to standard output: ") + std::strerror(errno));
}

Status Write(const void* data, size_t size) {
  if (size != 0 && std::fwrite(data, 1, size, stdout) != size) return WriteFailed();
  return Status::Ok();
}

Status DumpFrame(OpenAnimation& animation, const Options& options, int32_t index) {
  DeliveredFrame frame = animation.Load(index, options.eightBit);
  if (!frame.delivered()) return FrameMissing(index, options.operands[0]);
  size_t pixels = animation.pixelCount();
  if (!options.eightBit) return Write(frame.colours(), pixels * sizeof(uint32_t));
  Status status = Write(frame.indices(), pixels);
  return status.ok() ? Write(PaletteToWrite(frame), kPaletteBytes) : status;
}

}  // namespace

Status RunDump(const Options& options) {
  std::vector<int32_t> order;
  if (!options.order.empty()) {
    Status status = ParseFrameList(options.order, &order);
    if (!status.ok()) return status;
  }
  if (isatty(STDOUT_FILENO) == 1) {
    return Status::Fail(kExitUsage, "dump writes binary frames: send standard output to a file or a pipe");
  }
  Playback playback;
  Status status = StartPlayback(options, options.operands[0], &playback);
  if (!status.ok()) return status;
  if (options.order.empty()) {
    order.resize(static_cast<size_t>(playback.animation->info().frames));
    std::iota(order.begin(), order.end(), 0);
  }

  static std::vector<char> buffer(kOutputBuffer);
  std::setvbuf(stdout, buffer.data(), _IOFBF, buffer.size());
  for (int32_t index : order) {
    status = DumpFrame(*playback.animation, options, index);
    if (!status.ok()) break;
  }
  if (std::fflush(stdout) != 0 && status.ok()) status = WriteFailed();
  return status;
}

}  // namespace bvhost
