// sheet: every frame in order on one contact-sheet PNG.
#include "atomic_file.h"
#include "commands.h"
#include "contact_sheet.h"
#include "output_paths.h"
#include "png_encoding.h"
#include "progress_bar.h"
#include "session_setup.h"

namespace bvhost {

Status RunSheet(const Options& options) {
  const std::string& file = options.operands[0];
  const std::string& out = options.operands[1];
  Status status = CheckReadable(file);
  if (status.ok()) status = CheckOutputFile(out);
  Playback playback;
  if (status.ok()) status = StartPlayback(options, file, &playback);
  if (!status.ok()) return status;

  const AnimationInfo& info = playback.animation->info();
  if (info.frames <= 0 || info.width <= 0 || info.height <= 0) {
    return Status::Fail(kExitFrameMissing, "no picture to put on a sheet: " + file + " has " +
                                               std::to_string(info.frames) + " frames of " +
                                               std::to_string(info.width) + "x" + std::to_string(info.height));
  }
  SheetLayout layout;
  status = PlanSheet(info.width, info.height, info.frames, options.columns, options.scale, &layout);
  if (!status.ok()) return status;

  ContactSheet sheet(layout);
  ProgressBar progress("sheet", info.frames);
  for (int32_t index = 0; index < info.frames; ++index) {
    DeliveredFrame frame = playback.animation->Load(index, false);
    if (!frame.delivered()) return FrameMissing(index, file);
    sheet.Place(index, frame.colours());
    progress.Update(index + 1);
  }
  std::vector<uint8_t> png = EncodeRgbPng(sheet.width(), sheet.height(), sheet.rgb().data());
  if (png.empty()) return Status::Fail(kExitOutput, "cannot encode the sheet as " + out);
  return WriteFileAtomically(out, png);
}

}  // namespace bvhost
