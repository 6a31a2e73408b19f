// What the host's FRead, Seek and FGetC answer. The contract leaves the read
// and seek results to the host and says nothing of FGetC at the end of the
// file, so a host may answer in any of these ways; the plug-in must play the
// same frames under each.
#pragma once

#include <ostream>
#include <string>

#include "host_records.h"

namespace testhost {

enum class ReadAnswer {
  kByteCount,  // bytes read, 0 at the end
  kBlocks,     // as fread(buffer, length, 1, f): 1 when all were read, else 0
  kZero,
  kMinusOne,
  kGarbage,  // kGarbageAnswer, whatever happened
};

enum class SeekAnswer {
  kOldPosition,  // the position before the seek
  kZero,
  kMinusOne,
  kGarbage,
};

enum class EndOfFileByte {
  kMinusOne,  // FGetC gives -1 at the end, as on AROS
  kZero,
};

// Where a seek may go. Like lseek, the test host's seek succeeds past the
// end. AmigaDOS's fails there, as before the start, answers -1 and leaves
// the handle where it was; its FGetC reads ahead into a buffer that a seek
// gives up, so after FGetC calls the handle was where the read-ahead had
// got to (kReadAhead bytes from the byte that started it, at most the end).
// AROS's FFS handler reads ahead so too, but its seek succeeds past the end
// as far as the file's header and extension blocks reach (kBlockTable data
// blocks of kBlockBytes each), and a read that starts there returns every
// byte asked for, bytes that are not the file's: the rest of its last block
// as it stood before, then the partition's boot block through a zero block
// pointer. A read that starts within the file stops at its end.
enum class SeekReach {
  kPastTheEnd,
  kWithinTheFile,  // as on AROS (emul-handler, SFS, RAM:)
  kFileBlocks,     // as AROS's FFS handler
};
constexpr bv::Word kReadAhead = 4096;
constexpr bv::Word kBlockBytes = 512;
constexpr bv::Word kBlockTable = 72;

constexpr bv::Word kGarbageAnswer = 0x13572468;

struct HostAnswers {
  ReadAnswer read = ReadAnswer::kByteCount;
  SeekAnswer seek = SeekAnswer::kOldPosition;
  EndOfFileByte endOfFile = EndOfFileByte::kMinusOne;
  SeekReach reach = SeekReach::kPastTheEnd;
};

// The answer to a read that asked for length bytes and got count of them.
bv::Word ReadResult(ReadAnswer answer, bv::Word count, bv::Word length);
// The answer to a seek that left previous behind.
bv::Word SeekResult(SeekAnswer answer, bv::Word previous);
bv::Word EndOfFileResult(EndOfFileByte answer);

// "read=blocks seek=-1 eof=-1", with " reach=file" for the AROS seek and
// " reach=blocks" for the FFS one.
std::string Describe(const HostAnswers& answers);
inline void PrintTo(const HostAnswers& answers, std::ostream* out) { *out << Describe(answers); }

}  // namespace testhost
