/*
 * Turns the outcome of a file call into the answer the configured host gives; HostFiles has
 * settled the file position by then, so only the returned word varies, and its error paths return
 * -1 directly.
 */
#include "host_results.h"

namespace testhost {

bv::Word ReadResult(ReadAnswer answer, bv::Word count, bv::Word length) {
  switch (answer) {
    case ReadAnswer::kByteCount: return count;
    // A short read counts as nothing: 100 of 512 bytes gives 0, though the position has moved by
    // 100. A zero-length read gives 1.
    case ReadAnswer::kBlocks: return count == length ? 1 : 0;
    case ReadAnswer::kZero: return 0;
    case ReadAnswer::kMinusOne: return -1;
    case ReadAnswer::kGarbage: return kGarbageAnswer;
  }
  return count;
}

bv::Word SeekResult(SeekAnswer answer, bv::Word previous) {
  switch (answer) {
    case SeekAnswer::kOldPosition: return previous;
    case SeekAnswer::kZero: return 0;
    case SeekAnswer::kMinusOne: return -1;
    case SeekAnswer::kGarbage: return kGarbageAnswer;
  }
  return previous;
}

bv::Word EndOfFileResult(EndOfFileByte answer) { return answer == EndOfFileByte::kZero ? 0 : -1; }

std::string Describe(const HostAnswers& answers) {
  // Indexed by enumerator value, so both arrays must keep the order of ReadAnswer and SeekAnswer
  // and grow with them.
  static const char* const kRead[] = {"count", "blocks", "0", "-1", "garbage"};
  static const char* const kSeek[] = {"old", "0", "-1", "garbage"};
  return std::string("read=") + kRead[static_cast<int>(answers.read)] +
         " seek=" + kSeek[static_cast<int>(answers.seek)] +
         " eof=" + (answers.endOfFile == EndOfFileByte::kZero ? "0" : "-1") +
         (answers.reach == SeekReach::kWithinTheFile ? " reach=file"
          : answers.reach == SeekReach::kFileBlocks  ? " reach=blocks"
                                                     : "");
}

}  // namespace testhost
