// libFuzzer target: the input is a script that describes an animation and
// how to write it (animation_script.h); its remaining bytes steer the order
// of requests. The project's writer writes the file, the plug-in opens it
// through the test host, and every frame delivered, 8-bit with its palette
// and 32-bit, must equal the script's own pixels and palette: the truth comes
// from the description, not from a decoder. Where the script damages a
// frame's last subchunk in a way that changes what the frame shows (data
// past its size, a count smaller than the data), and in a frame that a cut
// shortens, the expected frames are the reference decoder's instead, which
// must also agree with the script's frames before them. Frames are asked for in order on
// two handles at once, then in an order with repeats, backward jumps and
// indices out of range; the host checks of the other target apply too.
//
// FLIC_TRUTH_FILE=path writes each input's file there, to look at a failure.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "animation_script.h"
#include "decoder_reference.h"
#include "fetch_plan.h"
#include "frame_digest.h"
#include "host_under_test.h"
#include "reference.h"
#include "scripted_file.h"
#include "scripted_pictures.h"

namespace flictruth {
namespace {

using flicfuzz::Delivered;
using flicfuzz::Fail;
using flicfuzz::HandleState;
using flicfuzz::HostUnderTest;

constexpr size_t kAllocationCap = size_t{32} << 20;

using Expected = flicfuzz::FrameReference;

Expected Digests(const Picture& p) {
  return Expected{flicfuzz::DigestBytes(p.indices.data(), p.indices.size()),
                  flicfuzz::DigestBytes(p.palette.data(), sizeof(p.palette)),
                  flicfuzz::DigestExpanded(p.indices.data(), p.palette.data(), p.indices.size())};
}

bool Same(const Expected& a, const Expected& b) {
  return a.indices == b.indices && a.palette == b.palette && a.colours == b.colours;
}

class TruthCheck {
 public:
  TruthCheck(const AnimationScript& script, const std::vector<Picture>& pictures, const ScriptedFile& file)
      : script_(script), file_(file) {
    int32_t decoderFrames = 0;
    expected_ = flicfuzz::ReferenceDecoderFrames(file.bytes.data(), file.bytes.size(), pictures.size(), &decoderFrames);
    if (decoderFrames != (file.opens ? file.frameCount : -1)) {
      Report(-1, false, "the reference decoder reports another frame count than the script's file holds");
    }
    int32_t drawn = std::min(file.truthFrames, file.exactFrames);
    for (int32_t i = 0; i < drawn; ++i) {
      if (!Same(expected_[i], Digests(pictures[i]))) Report(i, true, "the reference decoder's frame is not the animation's");
    }
  }

  void Run(FuzzedDataProvider& control) {
    HostUnderTest host(flicfuzz::ReferenceHost(kAllocationCap), file_.bytes.data(), file_.bytes.size());
    HandleState handles[2];
    for (HandleState& handle : handles) Open(host, handle);
    if (file_.opens) {
      for (int32_t i = 0; i < file_.frameCount; ++i) {
        Fetch(host, handles[0], i, true);
        Fetch(host, handles[1], i, false);
      }
      for (const flicfuzz::Fetch& f : flicfuzz::PlanFetches(control, file_.frameCount, file_.frameCount)) {
        Fetch(host, handles[f.handle], f.index, f.eightBit, f.otherFlags);
      }
    }
    for (HandleState& handle : handles) host.Close(handle);
    host.Finish();
  }

 private:
  void Open(HostUnderTest& host, HandleState& handle) {
    bool failureInjected = false;
    bool opened = host.Open(handle, &failureInjected);
    if (opened != file_.opens) {
      Report(-1, false, opened ? "a file cut before its first frame's chunk header opened" : "the file was refused");
    }
    if (!opened) return;
    const flicfuzz::Animation& a = handle.animation;
    if (a.width != script_.width() || a.height != script_.height()) Report(-1, false, "the open reports another canvas");
    if (a.frameCount != file_.frameCount) Report(-1, false, "the open reports another frame count");
    if (a.depth != 8 || a.delay != file_.delay || a.format != file_.format) {
      Report(-1, false, "the open reports another depth, delay or format");
    }
  }

  void Fetch(HostUnderTest& host, HandleState& handle, int32_t index, bool eightBit, bv::Word otherFlags = 0) {
    Delivered frame = host.Request(handle, index, eightBit, otherFlags);
    if (frame.delivered) Compare(frame, eightBit);
    host.CheckPalette(handle);
  }

  void Compare(const Delivered& frame, bool eightBit) {
    const Expected& e = expected_[static_cast<size_t>(frame.frame)];
    if (!eightBit && frame.digest != e.colours) Report(frame.frame, eightBit, "a 32-bit frame is not the expected one");
    if (eightBit && frame.digest != e.indices) Report(frame.frame, eightBit, "an 8-bit frame is not the expected one");
    if (eightBit && frame.paletteDigest != e.palette) {
      Report(frame.frame, eightBit, "the palette of an 8-bit frame is not the expected one");
    }
  }

  [[noreturn]] void Report(int32_t frame, bool eightBit, const char* what) const {
    std::fprintf(stderr, "flic_truth_fuzz: %s\n", Describe(script_, file_).c_str());
    if (frame >= 0) std::fprintf(stderr, "flic_truth_fuzz: frame %d, %s output\n", frame, eightBit ? "8-bit" : "32-bit");
    Fail(what);
  }

  const AnimationScript& script_;
  const ScriptedFile& file_;
  std::vector<Expected> expected_;
};

void KeepFile(const ScriptedFile& file) {
  const char* path = std::getenv("FLIC_TRUTH_FILE");
  if (path == nullptr) return;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
}

}  // namespace
}  // namespace flictruth

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t used = 0;
  flictruth::AnimationScript script = flictruth::ReadScript(data, size, &used);
  std::vector<flictruth::Picture> pictures = flictruth::ScriptedPictures(script);
  flictruth::ScriptedFile file = flictruth::WriteScripted(script, pictures);
  flictruth::KeepFile(file);
  FuzzedDataProvider control(data + used, size - used);
  flictruth::TruthCheck(script, pictures, file).Run(control);
  return 0;
}
