// Which requests the installed replacement hands to the emulator, and what
// the emulator and the caller receive.
#include "routing_fixture.h"

namespace {

// What is put at the path before the request. ShortFile is the start of a program, cut off inside
// its ELF header.
enum class Content { Program, Elf32Header, ShortFile, Text, Directory };

// One request and its expected fate. osabi and abi_version matter only for the three contents
// built from an ELF header, and loads is looked at only when handed_path is null.
struct RoutingCase {
    const char *what;
    const char *path;  // created before the load
    Content content;
    uint8_t osabi;
    uint8_t abi_version;
    const char *requested;
    const char *handed_path;  // null: loaded normally
    bool loads;               // when loaded normally: the system loader succeeds
};

const uint8_t AROS = ELFOSABI_AROS_VALUE;
const uint8_t NONE = ELFOSABI_NONE_VALUE;

// Two things send a request to the emulator here: ABI version 11 together with the AROS OSABI, or
// the start of the last path part, as in MPlTiny, Binaries and OWBnotes, whatever the content. The
// near misses fix the limits: versions 1 and 12, OSABI 0, lower-case mplan, the two letters MP, a
// path ending in a slash, and OWB as a directory above the file. C:Game must arrive as
// System:C/Game, since the emulator is handed the full path and not the name as typed.
const RoutingCase ROUTING[] = {
    {"AbiVersion11", "Work:Apps/Game", Content::Program, AROS, 11, "Work:Apps/Game", "Work:Apps/Game", false},
    {"AbiVersion11FullPathFromLock", "C:Game", Content::Program, AROS, 11, "C:Game", "System:C/Game", false},
    {"VolumeNameForSYS", "SYS:T/hello11", Content::Program, AROS, 11, "SYS:T/hello11", "System:T/hello11", false},
    {"AbiVersion1", "Work:Apps/Game", Content::Program, AROS, 1, "Work:Apps/Game", nullptr, true},
    {"AbiVersion12", "Work:Apps/Game", Content::Program, AROS, 12, "Work:Apps/Game", nullptr, true},
    {"OsAbi0Version11", "Work:Apps/Game", Content::Program, NONE, 11, "Work:Apps/Game", nullptr, true},
    {"Elf32AbiVersion11", "Work:Apps/Old", Content::Elf32Header, AROS, 11, "Work:Apps/Old", "Work:Apps/Old", false},
    {"ShortFile", "Work:Apps/Tiny", Content::ShortFile, AROS, 11, "Work:Apps/Tiny", nullptr, false},
    {"ShortFileWithPrefix", "Work:Apps/MPlTiny", Content::ShortFile, AROS, 11, "Work:Apps/MPlTiny",
     "Work:Apps/MPlTiny", false},
    {"MPlan", "Work:Apps/MPlan", Content::Program, AROS, 1, "Work:Apps/MPlan", "Work:Apps/MPlan", false},
    {"Bingo", "Work:Apps/Bingo", Content::Program, AROS, 1, "Work:Apps/Bingo", "Work:Apps/Bingo", false},
    {"MCA", "Work:Apps/MCA", Content::Program, AROS, 1, "Work:Apps/MCA", "Work:Apps/MCA", false},
    {"OWBview", "Work:Apps/OWBview", Content::Program, AROS, 1, "Work:Apps/OWBview", "Work:Apps/OWBview", false},
    {"OWBviewOnVolume", "Work:OWBview", Content::Program, AROS, 1, "Work:OWBview", "Work:OWBview", false},
    {"LowerCaseMplan", "Work:Apps/mplan", Content::Program, AROS, 1, "Work:Apps/mplan", nullptr, true},
    {"TwoCharactersMP", "Work:Apps/MP", Content::Program, AROS, 1, "Work:Apps/MP", nullptr, true},
    {"PathEndingInSlash", "Work:OWB", Content::Directory, 0, 0, "Work:OWB/", nullptr, false},
    {"DirectoryOWBHoldingBrowser", "Work:OWB/Browser", Content::Program, AROS, 1, "Work:OWB/Browser", nullptr, true},
    {"PrefixNamedText", "Work:Apps/OWBnotes", Content::Text, 0, 0, "Work:Apps/OWBnotes", "Work:Apps/OWBnotes", false},
    {"PrefixNamedDirectory", "Work:Binaries", Content::Directory, 0, 0, "Work:Binaries", "Work:Binaries", false},
    {"PlainDirectory", "Work:Apps", Content::Directory, 0, 0, "Work:Apps", nullptr, false},
    {"PlainText", "Work:Apps/Notes", Content::Text, 0, 0, "Work:Apps/Notes", nullptr, false},
    {"NoSuchFile", "Work:Apps/Other", Content::Text, 0, 0, "Work:Apps/Missing", nullptr, false},
    {"EmulatorAsRequested", "C:Vortan", Content::Program, AROS, 1, "C:Vortan", nullptr, true},
};

std::vector<uint8_t> ContentOf(const RoutingCase &c)
{
    switch (c.content) {
    case Content::Program:
        return ProgramFile(c.osabi, c.abi_version);
    case Content::Elf32Header:
        return Elf32Header(c.osabi, c.abi_version);
    case Content::ShortFile: {
        std::vector<uint8_t> program = ProgramFile(c.osabi, c.abi_version);
        // A 64-bit ELF header takes 64 bytes, so 63 bytes still hold the OSABI and ABI version but
        // not a whole header. With version 11 such a file must still go to the system loader,
        // unless its name sends it to the emulator.
        return std::vector<uint8_t>(program.begin(), program.begin() + 63);
    }
    case Content::Text:
        return TextFile("#!/bin/sh\necho not a program at all, but long enough to fill an ELF header\n");
    case Content::Directory:
        break;
    }
    // Reached only for a directory, which has no bytes; the test creates it without calling this
    // function.
    return {};
}

class Routing : public RoutingFixture, public ::testing::WithParamInterface<RoutingCase> {};

// SetUp has already installed the command when the file is created, so the decision has to come
// from looking at the file at the time of the request. A null handed_path selects the check for a
// normal load.
TEST_P(Routing, SendsTheRightRequestsToTheEmulator)
{
    const RoutingCase &c = GetParam();
    if (c.content == Content::Directory)
        platform.Files().MakeDirectory(c.path);
    else
        WriteFile(c.path, ContentOf(c));

    LoadOutcome outcome = Load(c.requested);
    if (c.handed_path)
        ExpectRouted(outcome, c.handed_path);
    else
        ExpectLoadedNormally(outcome, c.requested, c.loads);
}

// The case's what becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, Routing, ::testing::ValuesIn(ROUTING),
                         [](const auto &info) { return std::string(info.param.what); });

using RoutingOf = RoutingFixture;

// The null must reach the system loader unchanged: the load is recorded without a name and gives 0
// segments.
TEST_F(RoutingOf, NullNameGoesToTheSystemLoader)
{
    ExpectLoadedNormally(Load(nullptr), nullptr, false);
}

// Game has ABI version 11 in one directory and 1 in the other, so looking in the wrong one of the
// two would flip both results. The third request checks that a directory inside a relative name is
// kept in the path handed over.
TEST_F(RoutingOf, RelativeNamesResolveInTheCallingTasksDirectory)
{
    WriteFile("Work:Apps/Game", ProgramFile(ELFOSABI_AROS_VALUE, 11));
    WriteFile("Work:Tools/Game", ProgramFile(ELFOSABI_AROS_VALUE, 1));
    WriteFile("Work:Tools/Sub/OWBview", ProgramFile(ELFOSABI_AROS_VALUE, 1));

    ExpectRouted(Load("Game", "Work:Apps"), "Work:Apps/Game");
    ExpectLoadedNormally(Load("Game", "Work:Tools"), "Game", true);
    ExpectRouted(Load("Sub/OWBview", "Work:Tools"), "Work:Tools/Sub/OWBview");
}

// With an emulator that is itself ABI version 11, the replacement's own load
// of it would be routed again if it went through the tests.
TEST_F(RoutingOf, OwnEmulatorLoadIsNotTestedButARequestForItIs)
{
    WriteFile("C:Vortan", ProgramFile(ELFOSABI_AROS_VALUE, 11));
    WriteFile("Work:Apps/MPlan", TextFile("x"));

    // The text file is routed by its name, and the single load on record shows that the emulator
    // came straight from the system loader. The second request asks for the emulator's own file,
    // whose version 11 now gets it handed its own full path.
    ExpectRouted(Load("Work:Apps/MPlan"), "Work:Apps/MPlan");
    ExpectRouted(Load("C:Vortan"), VORTAN_FULL_PATH);
}

class EmulatorResult : public RoutingFixture, public ::testing::WithParamInterface<long> {};

TEST_P(EmulatorResult, DoesNotChangeWhatTheCallerGets)
{
    long result = GetParam();
    // The hook stays in the platform after the test body has returned, so result is captured by
    // value.
    platform.after_load = [result](const std::string &full_path, LoadedImage &image) {
        // The hook runs for each program that loads, and at throws for an image without this
        // symbol. The value is in place before the loader returns, so before the replacement can
        // call the emulator.
        if (full_path == VORTAN_FULL_PATH)
            reinterpret_cast<VortanRecord *>(image.symbols.at("vortan_record"))->result = result;
    };
    WriteFile("Work:Apps/Bingo", TextFile("x"));
    ExpectRouted(Load("Work:Apps/Bingo"), "Work:Apps/Bingo");
}

INSTANTIATE_TEST_SUITE_P(Values, EmulatorResult, ::testing::Values(0L, 20L, -1L, 0x7FFFFFFFL),
                         [](const auto &info) {
                             // A minus sign is not allowed in a test name, so -1 becomes Minus1.
                             return info.param < 0 ? "Minus" + std::to_string(-info.param)
                                                   : std::to_string(info.param);
                         });

}  // namespace
