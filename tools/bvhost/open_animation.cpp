/*
 * Opens an animation through the plug-in's function table and holds its handle until destruction.
 * Open hands over a record of words, turns a null handle into a refusal message and otherwise
 * copies the words into info_; Load then fetches single frames through the same handle.
 * CheckReadable works without the plug-in, testing only whether a path can be opened and seeked
 * in.
 */
#include "open_animation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "refusal_reason.h"

namespace bvhost {
namespace {

// Brevanta's records are longer than the words the plug-in uses.
constexpr int kRecordWords = 32;

bv::Word Get(const bv::Word* words, int index) { return words[index]; }

}  // namespace

Status CheckReadable(const std::string& path) {
  // Without O_NONBLOCK, opening a named pipe would wait for a writer.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Status::Fail(kExitInputFile, "cannot read " + path + ": " + std::strerror(errno));
  // Zeroed so that after a failed fstat neither the directory nor the pipe test matches, and lseek
  // alone decides.
  struct stat info = {};
  bool directory = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
  // Seeking by 0 from the current position moves nothing, but fails on a descriptor that cannot
  // seek.
  bool seekable = !S_ISFIFO(info.st_mode) && !S_ISSOCK(info.st_mode) && lseek(fd, 0, SEEK_CUR) >= 0;
  close(fd);
  if (directory) return Status::Fail(kExitInputFile, "cannot read " + path + ": it is a directory");
  if (!seekable) {
    return Status::Fail(kExitInputFile, "cannot read " + path + ": it cannot seek, and the plug-in seeks in its "
                                        "files; save it to a file first");
  }
  return Status::Ok();
}

std::unique_ptr<OpenAnimation> OpenAnimation::Open(const PluginSession& session, const std::string& path,
                                                   Status* status) {
  bv::Word words[kRecordWords] = {};
  // Tells a depth the plug-in never filled in from a 0 it wrote.
  words[bv::AnimInfo::kDepth] = -1;
  // Discards any refusal left from earlier, so that one taken after a failed open belongs to this
  // call.
  HostServices::TakeRefusedRequest();
  bv::AnimHandle* handle = session.functions().OpenAnim(path.c_str(), reinterpret_cast<bv::AnimInfo*>(words));
  if (handle == nullptr) {
    *status = Status::Fail(kExitNotFlic, RefusalReason(path, HostServices::TakeRefusedRequest()));
    return nullptr;
  }
  // From here the object owns the handle, and its destructor closes it.
  std::unique_ptr<OpenAnimation> animation(new OpenAnimation(session, handle));
  AnimationInfo& info = animation->info_;
  info.width = static_cast<int32_t>(Get(words, bv::AnimInfo::kWidth));
  info.height = static_cast<int32_t>(Get(words, bv::AnimInfo::kHeight));
  info.frames = static_cast<int32_t>(Get(words, bv::AnimInfo::kFrameCount));
  info.depth = static_cast<int32_t>(Get(words, bv::AnimInfo::kDepth));
  info.delayMs = session.functions().GetFrameDelay(handle);
  const char* format = session.functions().GetAnimFormat(handle);
  info.format = format != nullptr ? format : "";
  *status = Status::Ok();
  return animation;
}

OpenAnimation::OpenAnimation(const PluginSession& session, bv::AnimHandle* handle)
    : session_(session), handle_(handle) {}

OpenAnimation::~OpenAnimation() { session_.functions().CloseAnim(handle_); }

DeliveredFrame OpenAnimation::Load(int32_t index, bool eightBit) {
  bv::Word words[kRecordWords] = {};
  if (eightBit) words[bv::FrameRequest::kFlags] = bv::FrameRequest::kEightBit;
  void* pixels = session_.functions().LoadFrame(handle_, index, reinterpret_cast<bv::FrameRequest*>(words));
  // The palette's address comes back as a word of the request record; it is passed on for 8-bit
  // frames only, and is null otherwise.
  const auto* palette = reinterpret_cast<const uint32_t*>(words[bv::FrameRequest::kPalette]);
  return DeliveredFrame(pixels, eightBit ? palette : nullptr, session_.functions().FreeFrame);
}

}  // namespace bvhost
