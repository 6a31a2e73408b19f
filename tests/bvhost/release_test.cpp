// make demo's script and make dist's archives, run as the Makefile runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "bvhost_runner.h"
#include "png_reading.h"
#include "scratch_dir.h"
#include "test_files.h"

namespace bvhosttest {
namespace {

const std::string kRepo = REPO_DIR;
const std::string kBuild = BUILD_DIR;

// "NAME VERSION (DATE)" of the binary's $VER string, empty when it has none.
std::string VersionOf(const std::string& path) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  // The whole binary becomes one string. std::string keeps its length, so zero bytes in the code
  // do not end the search.
  std::string text(bytes.begin(), bytes.end());
  size_t at = text.find("$VER: ");
  if (at == std::string::npos) return std::string();
  // Skips the 6 characters of "$VER: " and stops before the closing zero byte. If no zero follows,
  // the count is larger than what is left and substr takes the rest of the file.
  std::string ver = text.substr(at + 6, text.find('\0', at) - at - 6);
  // Text behind the date is cut off: "flic.bvp 1.2 (18.05.23) more" gives "flic.bvp 1.2
  // (18.05.23)". Without a closing bracket the result is empty, as if there were no version.
  size_t close = ver.find(')');
  return close == std::string::npos ? std::string() : ver.substr(0, close + 1);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A line break at the end adds no empty line, but empty lines in between are kept: "a\n\nb\n"
  // gives three lines.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The value of a "Field:   value" line.
std::string FieldValue(const std::string& line, const std::string& field) {
  // rfind with position 0 looks only at the start of the line, so a field name further along does
  // not count.
  if (line.rfind(field + ":", 0) != 0) return "<no " + field + " field>";
  // Starts behind the colon and skips the padding, so "Version:      1.2" gives "1.2". A field
  // with nothing but blanks after it gives an empty string.
  size_t value = line.find_first_not_of(' ', field.size() + 1);
  return value == std::string::npos ? std::string() : line.substr(value);
}

std::string ReadText(const std::string& path) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST(Demo, EndsWithThePathOfASheetOfTheDemo) {
  RunResult result = RunProgram({kRepo + "/scripts/demo", kBuild});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("format=FLC\nwidth=160\nheight=100\nframes=40\n"), std::string::npos) << result.out;
  std::vector<std::string> lines = Lines(result.out);
  ASSERT_FALSE(lines.empty());
  // The prefix tested ends with the slash, so the path has to be absolute. The text cut off next
  // is one character shorter and leaves the slash in the path.
  ASSERT_EQ(lines.back().rfind("contact sheet: /", 0), 0u) << result.out;
  RgbPicture sheet = ReadRgbPng(lines.back().substr(std::string("contact sheet: ").size()));
  // Strictly more than 640 x 400, the room that 4 by 4 frames take at full size.
  EXPECT_GT(sheet.width, 160 * 4);
  EXPECT_GT(sheet.height, 100 * 4);
}

// --- make dist ---------------------------------------------------------------

// One archive of the release and what its readme states.
struct Release {
  std::string name;    // of the archive and of the readme beside it
  // Also the base name of the readme inside the archive and of both icons.
  std::string drawer;  // the archive's one drawer
  std::string binary;
  std::string entrySymbol;  // the symbol the platform's loader or the check looks for
  std::string type, version, architecture, requires;
  // Looked for in the flattened readme, so each text is written here with single blanks, wherever
  // the readme breaks its lines.
  std::vector<std::string> told;  // what users must be told, in the readme's words
  std::string other;              // the other deliverable, which this archive does not hold
};

std::vector<Release> Releases() {
  // The order matters: the tests take releases[0] for the flic module, and scripts/dist has to
  // print its archives in the same order.
  std::vector<Release> releases = {
      {"flic-i386-aros", "flic", "flic.bvp", "entry", "gfx/show", "1.2", "i386-aros", "Brevanta 5 or later",
       {"CD RAM: lha x SYS:Downloads/flic-i386-aros.lha", "CD flic Copy flic.bvp SYS:Applications/Brevanta/Plugins/",
        "Delete SYS:Applications/Brevanta/Plugins/flic.bvp", "(a PREFIX chunk) before the first frame",
        "frame 0 is the first real frame and the last frame is shown", "A file cut short",
        "opens with the frames it holds", "missing part in colour 0", "shown as far as they decode",
        "Known limits"},
       "Seglatch"},
  };
  // Fixed when the tests are compiled. Without it the list has one entry, so releases[1] may be
  // used only under the same condition.
  if (EXPECT_SEGLATCH) {
    releases.push_back(
        {"seglatch-x86_64-aros", "Seglatch", "Seglatch", "SeglatchEntry", "util/boot", "1.0", "x86_64-aros",
         "the emulator C:Vortan",
         {"OWB, Bin, MCA or MPl", "ABI version 11", "While C:Vortan is missing", "routes do not start",
          "prints nothing when it starts", "CD RAM: lha x SYS:Downloads/seglatch-x86_64-aros.lha",
          "CD Seglatch Copy Seglatch C:", "take the two lines it has in S:User-Startup out again", "Delete C:Seglatch",
          "add these two lines to S:User-Startup: Run >NIL: Seglatch Wait 1", "object is not of required type",
          "Ctrl-C always ends it, whatever other programs have done to LoadSeg", "leaves 236 bytes of memory",
          "Seglatch: waiting for 1 program still being loaded",
          "that patch stays where it is and goes on working", "Seglatch leaves it as it is",
          "Break <process number>"},
         "flic.bvp"});
  }
  return releases;
}

// Text with every run of blanks and line breaks made one space.
std::string Flattened(const std::string& text) {
  std::istringstream in(text);
  std::string flat;
  // The operator >> skips blanks, tabs and line breaks alike, so "CD RAM:\n  lha x" becomes "CD
  // RAM: lha x", with no blank at either end.
  for (std::string word; in >> word;) flat += (flat.empty() ? "" : " ") + word;
  return flat;
}

// The uploader the release test gives scripts/dist, as `make dist UPLOADER=...` does.
const char kUploader[] = "release-test@example.org (Release Test)";

RunSettings WithUploader(const std::string& distDir, const std::string& uploader = kUploader) {
  RunSettings settings;
  // Both values travel in the environment of scripts/dist; its only argument is the build folder.
  settings.environment.push_back("DIST_DIR=" + distDir);
  settings.environment.push_back("UPLOADER=" + uploader);
  return settings;
}

// The command is parsed by the shell, so paths put into it have to go through Quoted first.
RunResult Shell(const std::string& command) { return RunProgram({"/bin/sh", "-c", command}); }

// Inside single quotes the shell leaves blanks and dollar signs alone. A path that itself holds a
// single quote would end the quoting early, so such a path must not be passed.
std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// The names of the sections of an ELF file, as readelf lists them.
std::vector<std::string> SectionNames(const std::string& path) {
  std::vector<std::string> names;
  // With -W readelf keeps each section on one line, however long its name, which the line-by-line
  // reading needs.
  for (const std::string& line : Lines(Shell("readelf -SW " + Quoted(path)).out)) {
    size_t close = line.find("] ");
    // A section line looks like "  [ 1] .text PROGBITS ...". The name is looked for behind "] ",
    // because the blank inside "[ 1]" would otherwise split the number in two.
    if (line.find("  [") != 0 || close == std::string::npos) continue;
    std::istringstream fields(line.substr(close + 2));
    std::string name;
    // Two rows pass the test above without naming a section: the column heading, whose first word
    // is Name, and the empty section 0, whose first word is its type NULL.
    if (fields >> name && name != "Name" && name != "NULL") names.push_back(name);
  }
  return names;
}

bool IsDebugSection(const std::string& name) {
  for (const char* prefix : {".debug", ".zdebug", ".rel.debug", ".rela.debug", ".stab", ".line", ".gnu.debuglto"}) {
    // Prefixes are enough: ".debug" covers .debug_info, .debug_line and the rest of that family.
    if (name.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// The PNG CRC (ISO 3309), bit by bit, apart from the writer's table.
uint32_t PngCrc(const uint8_t* bytes, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    // 0u - (crc & 1u) is all ones when the lowest bit is set and 0 otherwise, so the polynomial is
    // applied just for set bits, without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

uint32_t BigEndian32(const uint8_t* at) {
  // The casts come before the shifts because a uint8_t is widened to int, and a first byte such as
  // 0x89 shifted by 24 would not fit there.
  return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 |
         static_cast<uint32_t>(at[2]) << 8 | at[3];
}

struct PngChunk {
  std::string type;
  std::vector<uint8_t> data;
  bool crcMatches = false;
};

// The chunks of a PNG file; empty when the signature is wrong or a chunk
// runs past the end of the file.
std::vector<PngChunk> PngChunks(const std::vector<uint8_t>& png) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The size is tested first, as std::equal reads 8 bytes from the file.
  if (png.size() < 8 || !std::equal(kSignature, kSignature + 8, png.begin())) return {};
  std::vector<PngChunk> chunks;
  for (size_t at = 8; at < png.size();) {
    // 12 bytes are the least a chunk can take: length, type and CRC of 4 bytes each, around no
    // data.
    if (png.size() - at < 12) return {};
    size_t length = BigEndian32(&png[at]);
    // Written as a subtraction, which the test above keeps from going below zero. A sum with a
    // huge length could wrap where size_t has 32 bits and pass. In a 40-byte file a chunk at 8 may
    // hold at most 20 bytes of data.
    if (length > png.size() - at - 12) return {};
    PngChunk chunk;
    chunk.type.assign(reinterpret_cast<const char*>(&png[at + 4]), 4);
    chunk.data.assign(png.begin() + at + 8, png.begin() + at + 8 + length);
    // The CRC covers the type and the data but not the length field, hence the start at at + 4 and
    // the size 4 + length. A mismatch is recorded, not refused, so that the caller can name the
    // chunk.
    chunk.crcMatches = PngCrc(&png[at + 4], 4 + length) == BigEndian32(&png[at + 8 + length]);
    chunks.push_back(chunk);
    // An IHDR chunk with its 13 bytes of data takes 25 bytes, so the chunk after it starts at 33.
    at += 12 + length;
  }
  return chunks;
}

// The icon attributes of an icOn chunk: 32-bit big-endian tags, each with a
// 32-bit big-endian number or, for the text attributes, a zero-terminated string.
namespace icon {
constexpr uint32_t kDrawerWidth = 0x80001005, kDrawerHeight = 0x80001006, kDefaultTool = 0x8000100a,
                   kType = 0x8000100f;
// These tags carry a string of any length. The other known ones carry 4 bytes, so a tag put on the
// wrong side would throw off the reading of everything behind it.
bool IsText(uint32_t tag) { return tag == 0x80001008 || tag == kDefaultTool || tag == 0x8000100b; }
bool IsKnown(uint32_t tag) { return (tag >= 0x80001001 && tag <= 0x80001012) || tag == 0x80001107; }
}  // namespace icon

struct IconAttributes {
  // Set only when the list ends exactly where the data ends. Every early return leaves it false,
  // with the attributes read so far still in the maps.
  bool wellFormed = false;
  std::map<uint32_t, uint32_t> numbers;
  std::map<uint32_t, std::string> texts;
};

IconAttributes ReadIconAttributes(const std::vector<uint8_t>& data) {
  IconAttributes attributes;
  size_t at = 0;
  while (at < data.size()) {
    if (data.size() - at < 4) return attributes;
    uint32_t tag = BigEndian32(&data[at]);
    at += 4;
    // How long a value is follows from its tag, so after an unknown tag there is no telling where
    // the next one starts.
    if (!icon::IsKnown(tag)) return attributes;
    if (icon::IsText(tag)) {
      // The closing zero has to lie within the chunk; a string that runs to the end of the data
      // makes the list malformed.
      auto end = std::find(data.begin() + at, data.end(), 0);
      if (end == data.end()) return attributes;
      attributes.texts[tag].assign(data.begin() + at, end);
      // One past the zero byte, where the next tag begins. The text "abc" moves the position on by
      // 4.
      at = end - data.begin() + 1;
    } else {
      if (data.size() - at < 4) return attributes;
      attributes.numbers[tag] = BigEndian32(&data[at]);
      at += 4;
    }
  }
  attributes.wellFormed = true;
  return attributes;
}

// A well-formed AROS PNG icon of the given type: every chunk whole with its
// CRC, IHDR first, IEND last, one icOn chunk before the image data whose
// attribute list is whole, and a picture that decodes.
void ExpectIcon(const std::string& path, uint32_t type) {
  SCOPED_TRACE(path);
  std::vector<PngChunk> chunks = PngChunks(ReadBytes(path));
  // IHDR, icOn, at least one IDAT and IEND make four. The assertion also comes before front() and
  // back(), which need a list that is not empty.
  ASSERT_GE(chunks.size(), 4u) << "no PNG file, or a chunk runs past its end";
  EXPECT_EQ(chunks.front().type, "IHDR");
  EXPECT_EQ(chunks.back().type, "IEND");
  int icOnCount = 0;
  bool imageSeen = false;
  const PngChunk* icOn = nullptr;
  for (const PngChunk& chunk : chunks) {
    EXPECT_TRUE(chunk.crcMatches) << chunk.type;
    if (chunk.type == "IDAT") imageSeen = true;
    if (chunk.type != "icOn") continue;
    ++icOnCount;
    // Judged at the moment icOn turns up, so an IDAT anywhere before it counts.
    EXPECT_FALSE(imageSeen) << "icOn after the image data";
    // Points into chunks, which is not changed after this, so the pointer holds until the function
    // ends.
    icOn = &chunk;
  }
  // Has to be fatal: with no icOn chunk the pointer is still null when the next line uses it.
  ASSERT_EQ(icOnCount, 1);
  IconAttributes attributes = ReadIconAttributes(icOn->data);
  ASSERT_TRUE(attributes.wellFormed);
  // A missing attribute is created here as 0 by the map's operator[], so it fails the comparison
  // like a wrong value.
  EXPECT_EQ(attributes.numbers[icon::kType], type);
  // The callers pass 2 for a drawer, which needs a window size, and 4 for a readme, which needs a
  // tool to open it.
  if (type == 2) {
    EXPECT_GT(attributes.numbers[icon::kDrawerWidth], 0u);
    EXPECT_GT(attributes.numbers[icon::kDrawerHeight], 0u);
  } else {
    EXPECT_FALSE(attributes.texts[icon::kDefaultTool].empty());
  }
  RgbPicture picture = ReadRgbPng(path);
  EXPECT_GT(picture.width, 0);
  EXPECT_GT(picture.height, 0);
}

// scripts/dist, run once for the suite as `make dist` runs it, but on copies
// of the build's binaries that carry a debug section as a -g build gives
// them; every archive is unpacked into x/.
class Dist : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Shared by all tests of the suite and deleted in TearDownTestSuite.
    scratch_ = new ScratchDir;
    lha_ = Shell("command -v lha").exitCode == 0;
    std::string build = *scratch_ / "build";
    // The bytes themselves carry no debug information; the tests go by the section's name alone.
    std::string debug = scratch_->Write("debug_info", std::vector<uint8_t>(64, 0x5A));
    // The steps are joined with &&, so the first failure stops the rest and its exit code ends up
    // in prepared_. make_icon is linked in because scripts/dist is given this folder as its build
    // folder.
    std::string commands = "mkdir " + Quoted(build) + " x && ln -s " + Quoted(kBuild + "/make_icon") + " " + Quoted(build);
    for (const Release& release : Releases()) {
      // objcopy writes a second file, so the binaries in the real build folder stay as they are
      // and can serve for comparison.
      commands += " && objcopy --add-section .debug_info=" + Quoted(debug) + " " + Quoted(kBuild + "/" + release.binary) +
                  " " + Quoted(build + "/" + release.binary);
    }
    prepared_ = Shell("cd " + Quoted(scratch_->path()) + " && " + commands);
    // Runs even when the preparation failed; SetUp looks at prepared_ first, so the earlier cause
    // is the one reported.
    made_ = RunProgram({kRepo + "/scripts/dist", build}, WithUploader(*scratch_ / "dist"));
    for (const Release& release : Releases()) {
      std::string archive = Archive(release);
      std::string into = "x/" + release.name;
      // Both forms unpack into a relative folder, which works because the shell changes to the
      // scratch folder first. That folder is made before unpacking, as tar -C does not create it.
      std::string unpack = lha_ ? "lha xw=" + into + " " + Quoted(archive) : "tar -C " + into + " -xzf " + Quoted(archive);
      RunResult unpacked = Shell("cd " + Quoted(scratch_->path()) + " && mkdir " + into + " && " + unpack);
      // The exit code is not looked at here. A failed unpacking shows as missing entries, and this
      // text is printed with them.
      unpacked_ += unpacked.out + unpacked.err;
    }
  }
  static void TearDownTestSuite() { delete scratch_; }

  void SetUp() override {
    // A fatal failure in SetUp keeps the test's body from running, so no test goes looking through
    // archives that were not made.
    ASSERT_EQ(prepared_.exitCode, 0) << prepared_.err;
    ASSERT_EQ(made_.exitCode, 0) << made_.err;
  }

  // LHA when an LHA writer is installed (scripts/install-deps brings one), else tar.
  static std::string Archive(const Release& release) {
    return *scratch_ / ("dist/" + release.name + (lha_ ? ".lha" : ".tar.gz"));
  }
  static std::string Unpacked(const Release& release, const std::string& path) {
    return *scratch_ / ("x/" + release.name + "/" + path);
  }
  static std::string Shipped(const Release& release) {
    // For the first release this is x/flic-i386-aros/flic/flic.bvp in the scratch folder.
    return Unpacked(release, release.drawer + "/" + release.binary);
  }
  static std::string Readme(const Release& release) {
    return ReadText(Unpacked(release, release.drawer + "/" + release.drawer + ".readme"));
  }

  // Static because SetUpTestSuite runs once, without a test object. The tests read the same
  // unpacked files, so none may change anything under x/ or dist/.
  static ScratchDir* scratch_;
  static bool lha_;
  static RunResult prepared_, made_;
  static std::string unpacked_;
};

ScratchDir* Dist::scratch_ = nullptr;
bool Dist::lha_ = false;
RunResult Dist::prepared_, Dist::made_;
std::string Dist::unpacked_;

TEST_F(Dist, WritesOneArchivePerMachineWithItsDrawerIconsAndReadme) {
  std::string printed;
  for (const Release& release : Releases()) {
    printed += Archive(release) + "\n";
    const std::string& d = release.drawer;
    std::set<std::string> expected;
    for (const std::string& entry : {d, d + ".info", d + "/" + release.binary, d + "/" + d + ".readme",
                                     d + "/" + d + ".readme.info"}) {
      expected.insert("x/" + release.name + "/" + entry);
    }
    // An exact comparison of sets: a file too many in the archive fails as much as one missing.
    EXPECT_EQ(scratch_->Entries("x/" + release.name), expected) << unpacked_;
    EXPECT_EQ(Readme(release), ReadText(*scratch_ / ("dist/" + release.name + ".readme"))) << release.name;
  }
  // Standard output holds the archives' paths and nothing else, one on each line, so messages of
  // the tools that scripts/dist runs must not end up there.
  EXPECT_EQ(made_.out, printed);
}

TEST_F(Dist, ReadmesStartWithTheAminetFieldsAndStateTheBinarysVersion) {
  for (const Release& release : Releases()) {
    SCOPED_TRACE(release.name);
    std::string readme = Readme(release);
    std::vector<std::string> head = Lines(readme);
    // Fatal because the lines below index head[0] to head[7]. The fields have to come in just this
    // order.
    ASSERT_GE(head.size(), 8u);
    EXPECT_NE(FieldValue(head[0], "Short"), "");
    EXPECT_NE(FieldValue(head[1], "Author"), "");
    EXPECT_EQ(FieldValue(head[2], "Uploader"), kUploader);
    EXPECT_EQ(FieldValue(head[3], "Type"), release.type);
    EXPECT_EQ(FieldValue(head[4], "Version"), release.version);
    EXPECT_EQ(FieldValue(head[5], "Architecture"), release.architecture);
    EXPECT_EQ(FieldValue(head[6], "Distribution"), "Aminet");
    EXPECT_EQ(FieldValue(head[7], "Requires"), release.requires);

    std::string version = VersionOf(Shipped(release));
    // Each binary has a date of its own. For the first release the whole string is "flic.bvp 1.2
    // (18.05.23)".
    EXPECT_EQ(version, release.binary + " " + release.version + " " + (release.binary == "Seglatch" ? "(18.12.26)" : "(18.05.23)"));
    EXPECT_NE(readme.find(version), std::string::npos) << release.binary << " is " << version;
  }
}

bool AminetNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

// Aminet's rules for uploads: file names of at most 30 characters with the
// suffix, in lowercase letters, digits, '.', '_' and '-', and no version in
// them; Short of at most 40 characters naming no version or platform; every
// readme line within 78 columns.
TEST_F(Dist, ArchivesAndReadmesKeepAminetsRules) {
  for (const Release& release : Releases()) {
    SCOPED_TRACE(release.name);
    for (const std::string& file : {Archive(release), *scratch_ / ("dist/" + release.name + ".readme")}) {
      // Only the part after the last slash counts. The longest here is seglatch-x86_64-aros with
      // .tar.gz or .readme, 20 + 7 = 27 characters.
      std::string name = file.substr(file.rfind('/') + 1);
      EXPECT_LE(name.size(), 30u) << name;
      EXPECT_TRUE(std::all_of(name.begin(), name.end(), AminetNameCharacter)) << name;
    }
    EXPECT_EQ(release.name.find(release.version), std::string::npos) << "the version belongs in Version:";
    std::vector<std::string> lines = Lines(Readme(release));
    std::string shortText = FieldValue(lines[0], "Short");
    EXPECT_LE(shortText.size(), 40u) << shortText;
    // Searched as parts of words and with case, hence both spellings of AROS; "bit" also stops
    // "32-bit".
    for (const std::string& word : {release.version, std::string("AROS"), std::string("aros"), std::string("i386"),
                                    std::string("x86"), std::string("bit")}) {
      EXPECT_EQ(shortText.find(word), std::string::npos) << "Short names " << word;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      // size() counts bytes, which equals columns here because the readmes are Latin-1, one byte
      // to a character. A tab would break that count and is refused below.
      EXPECT_LE(lines[i].size(), 78u) << "line " << i + 1 << ": " << lines[i];
      EXPECT_EQ(lines[i].find('\t'), std::string::npos) << "line " << i + 1;
    }
  }
}

// Without an uploader's address, nothing is written: no placeholder is made up.
TEST(DistUploader, RefusesAMissingOrMalformedUploaderBeforeWritingAnything) {
  const struct {
    const char* uploader;
    const char* message;
  } cases[] = {
      {"", "dist: UPLOADER is not set; Aminet wants the uploader's email address with the name in parentheses"},
      {"The flic.bvp developers", "dist: UPLOADER is 'The flic.bvp developers', not an email address"},
      {"someone@example.org", "not an email address with the name in parentheses"},
      {"someone@localhost (Some One)", "not an email address with the name in parentheses"},
      {"Some One <someone@example.org>", "not an email address with the name in parentheses"},
      {"someone@example.org (Some One)\nShort: x", "not an email address with the name in parentheses"},
      {"someone@example.org (A name so long that the readme line passes seventy-eight)", "longer than 64"},
      {"someone@example.org (\xE6\x9D\x8E \xE5\xB0\x8F\xE9\xBE\x99)", "characters that Latin-1"},  // Han letters
      {"someone@example.org (Jos\xE9)", "or is not UTF-8"},  // Latin-1 already: which it was is not known
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uploader);
    ScratchDir scratch;
    RunResult made = RunProgram({kRepo + "/scripts/dist", kBuild}, WithUploader(scratch / "dist", c.uploader));
    EXPECT_EQ(made.exitCode, 1);
    // Only a part of the message has to match, so several cases share the wording that names no
    // address.
    EXPECT_NE(made.err.find(c.message), std::string::npos) << made.err;
    EXPECT_EQ(made.out, "");
    // Not even the dist folder may have been created, so the address has to be checked before any
    // other work.
    EXPECT_TRUE(scratch.Entries("").empty()) << "something was written";
  }
}

// Aminet readmes are Latin-1: a UTF-8 name is written in it.
TEST(DistUploader, WritesTheUploaderInLatin1) {
  ScratchDir scratch;
  RunResult made = RunProgram({kRepo + "/scripts/dist", kBuild},
                              WithUploader(scratch / "dist", "jose@example.org (Jos\xC3\xA9 M\xC3\xBCller)"));
  ASSERT_EQ(made.exitCode, 0) << made.err;
  for (const char* readme : {"dist/flic-i386-aros.readme", "dist/seglatch-x86_64-aros.readme"}) {
    std::vector<uint8_t> bytes = ReadBytes(scratch / readme);
    std::string text(bytes.begin(), bytes.end());
    // The two UTF-8 bytes C3 A9 have to arrive as the single byte E9, and C3 BC as FC. The line
    // break at the end of the pattern shows that nothing follows the name.
    EXPECT_NE(text.find("Uploader:     jose@example.org (Jos\xE9 M\xFCller)\n"), std::string::npos) << readme;
  }
}

TEST_F(Dist, ReadmesTellUsersWhatTheyMeetAndNothingOfTheOtherMachine) {
  for (const Release& release : Releases()) {
    std::string readme = Flattened(Readme(release));
    for (const std::string& words : release.told) {
      EXPECT_NE(readme.find(words), std::string::npos) << release.name << " does not say: " << words;
    }
    EXPECT_EQ(readme.find(release.other), std::string::npos) << release.name << " speaks of " << release.other;
  }
}

TEST_F(Dist, BinariesLoseTheirDebugSectionsAndKeepTheirSymbols) {
  for (const Release& release : Releases()) {
    SCOPED_TRACE(release.name);
    std::string given = *scratch_ / ("build/" + release.binary);
    std::string shipped = Shipped(release);
    std::vector<std::string> before = SectionNames(given), after = SectionNames(shipped);
    // Without this the check below would also pass if the preparation had added no section, and
    // would prove nothing about stripping.
    ASSERT_TRUE(std::any_of(before.begin(), before.end(), IsDebugSection)) << "the input carries no debug section";
    for (const std::string& name : after) EXPECT_FALSE(IsDebugSection(name)) << name;
    std::string globals = "nm -g --defined-only ";
    RunResult symbols = Shell(globals + Quoted(shipped));
    // Compared with the binary in the real build folder. nm prints addresses along with the names,
    // so a symbol that moved fails as well as one that was lost.
    EXPECT_EQ(symbols.out, Shell(globals + Quoted(kBuild + "/" + release.binary)).out);
    // The blank in front and the line break behind pin down the whole name, so a longer symbol
    // that merely contains it does not match.
    EXPECT_NE(symbols.out.find(" " + release.entrySymbol + "\n"), std::string::npos) << symbols.out;
  }
}

TEST_F(Dist, StrippedBinariesPassTheirChecksAndTheModuleStillPlays) {
  const std::vector<Release> releases = Releases();
  RunResult module = RunProgram({kRepo + "/plugin/check-module.sh", Shipped(releases[0])});
  EXPECT_EQ(module.exitCode, 0) << module.err;
  if (EXPECT_SEGLATCH) {
    RunResult command = RunProgram({kRepo + "/loaderpatch/check-seglatch.sh", Shipped(releases[1]), "SeglatchEntry"});
    EXPECT_EQ(command.exitCode, 0) << command.err;
  }
  std::string demo = scratch_->Write("demo.flc", Demo().file.Serialize());
  RunResult built = RunBvhost({"dump", "--8bit", demo});
  // The same animation is dumped twice, here with the module from the archive named on the command
  // line, so any difference in the frames comes from the module.
  RunResult shipped = RunBvhost({"dump", "--8bit", "--module", Shipped(releases[0]), demo});
  ASSERT_EQ(built.exitCode, 0) << built.err;
  ASSERT_EQ(shipped.exitCode, 0) << shipped.err;
  EXPECT_TRUE(shipped.out == built.out) << "the shipped module delivers other frames";
}

TEST_F(Dist, EachDrawerAndEachReadmeHasAWellFormedIcon) {
  for (const Release& release : Releases()) {
    ExpectIcon(Unpacked(release, release.drawer + ".info"), 2);
    ExpectIcon(Unpacked(release, release.drawer + "/" + release.drawer + ".readme.info"), 4);
  }
}

// A binary whose $VER differs from what its readme states stops the release.
TEST_F(Dist, RefusesABinaryWhoseVersionDiffersFromItsReadme) {
  // A scratch folder of its own, so that the suite's shared build and dist folders stay untouched.
  ScratchDir other;
  std::vector<uint8_t> module = ReadBytes(kBuild + "/flic.bvp");
  std::string text(module.begin(), module.end());
  size_t at = text.find("$VER: flic.bvp 1.2 ");
  ASSERT_NE(at, std::string::npos);
  // The prefix is 17 characters long, so this is the 2 of 1.2. One byte replaces another, so
  // nothing else in the file moves and only the version differs.
  module[at + std::string("$VER: flic.bvp 1.").size()] = '3';
  std::string build = other / "build";
  // Makes the build folder that the changed module is written into next.
  ASSERT_EQ(Shell("mkdir " + Quoted(build) + " && ln -s " + Quoted(kBuild + "/make_icon") + " " + Quoted(build)).exitCode, 0);
  other.Write("build/flic.bvp", module);
  RunResult made = RunProgram({kRepo + "/scripts/dist", build}, WithUploader(other / "dist"));
  EXPECT_NE(made.exitCode, 0);
  EXPECT_NE(made.err.find("flic.bvp says 'flic.bvp 1.3 (18.05.23)' but the readme states 'flic.bvp 1.2 (18.05.23)'"),
            std::string::npos) << made.err;
  // A path on standard output would announce an archive, so a refused release must print none.
  EXPECT_EQ(made.out, "");
}

}  // namespace
}  // namespace bvhosttest
