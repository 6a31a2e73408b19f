// sheet: the frames in order on one contact-sheet PNG.
#include "commands.h"
#include "contact_sheet.h"
#include "output_file.h"
#include "png_encoding.h"
#include "progress_bar.h"
#include "session_setup.h"

namespace bvhost {

// Plans the whole sheet before any frame is loaded, then fills it cell by cell; the PNG is encoded
// only once every cell is placed.
Status RunSheet(const Options& options) {
  const std::string& file = options.input;
  const std::string& out = options.output;
  Playback playback;
  std::vector<int32_t> frames;
  Status status = StartPictureOutput(options, "a PNG", "to put on a sheet", &playback, &frames);
  if (!status.ok()) return status;
  const AnimationInfo& info = playback.animation->info();
  SheetLayout layout;
  int cells = static_cast<int>(frames.size());
  status = PlanSheet(info.width, info.height, cells, options.columns, options.scale, &layout);
  if (!status.ok()) return status;

  ContactSheet sheet(layout);
  ProgressBar progress("sheet", cells, "frames placed");
  for (int cell = 0; cell < cells; ++cell) {
    // Each buffer is given back at the end of its pass, so the loop holds one frame at a time
    // however long the list is.
    DeliveredFrame frame = playback.animation->Load(frames[cell], false);
    if (!frame.delivered()) return FrameMissing(frames[cell], file);
    // The cell is the position in the list, the label the frame's own number: for frames 5,3 cell
    // 0 is labelled 5.
    sheet.Place(cell, frames[cell], frame.colours());
    progress.Update(cell + 1);
  }
  progress.Clear();
  std::vector<uint8_t> png = EncodeRgbPng(sheet.width(), sheet.height(), sheet.rgb().data());
  if (png.empty()) return Status::Fail(kExitOutput, "cannot encode the sheet as " + out);
  return WriteOutput(out, png);
}

}  // namespace bvhost
