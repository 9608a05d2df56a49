// The library's C interface, linked directly: ids, unknown ids, the session calls and the
// renderer-side playback, and the set of symbols the library exports.

#include "native/brask2/brask2.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "native/brask2/material_parser.h"
#include "platform/haptic_renderer/brask_wrapper.h"
#include "tests/fixtures/renderer_entry_points.h"

namespace {

// Calls the library through its C functions as a host program would, and checks ids, sampled
// amplitudes, error texts and playback. The library keeps its materials, last error and playback
// between calls, so tests depend on Reset to start from an empty list. The usual path is AddHM,
// which parses a JSON text and gives an id, then the getters or PlayVibration with that id, and
// ComputeHaptics to move playback on. Two tests stand apart: one follows a name's text encoding
// through the wrapper, the other reads the built library's symbol table from disk.
constexpr const char* kTap = R"({"name": "tap",
    "vibration": {"kind": "keyframes", "keys": [[0, 0], [0.01, 1], [0.04, 0]]}})";
// Has no vibration section, so it serves as the counterpart to kTap, which has nothing else.
constexpr const char* kPlate = R"({"name": "plate",
    "texture": {"kind": "grating", "length": 1, "period": 0.2, "amplitude": 0.6},
    "stiffness": {"kind": "keyframes", "keys": [[0, 0], [1, 1]]}})";

// Materials outlive a test inside the library, and one left over would shift the ids that the
// tests expect to begin at 0. Resetting on both sides also leaves nothing behind for tests outside
// this fixture.
class Brask2 : public testing::Test {
  protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
};

TEST_F(Brask2, AddsMaterialsWithIdsInOrderWithoutInit) {
    EXPECT_EQ(AddHM(kTap), 0);
    EXPECT_EQ(AddHM(kPlate), 1);
    EXPECT_EQ(AddHM(kTap), 2);  // the same text again is a material of its own
    EXPECT_FLOAT_EQ(GetVibrationLength(0), 0.04f);
    EXPECT_FLOAT_EQ(GetVibrationAmp(0, 0.01f), 1.0f);
    // Halfway between the keys at 0.01 and 0.04, on the line from 1 down to 0.
    EXPECT_FLOAT_EQ(GetVibrationAmp(0, 0.025f), 0.5f);
    EXPECT_EQ(GetTextureLength(0), 0.0f);  // no texture named
    EXPECT_FLOAT_EQ(GetTextureLength(1), 1.0f);
    // The first period covers 0 to 0.2 and its ridge the first half of that, so 0.05 is on the
    // ridge and reads the full amplitude.
    EXPECT_FLOAT_EQ(GetTextureAmp(1, 0.05f), 0.6f);
    EXPECT_FLOAT_EQ(GetStiffnessAmp(1, 0.25f), 0.25f);
    EXPECT_EQ(GetVibrationLength(1), 0.0f);
}

TEST_F(Brask2, RejectionsGiveMinusOneAndTakeNoId) {
    EXPECT_EQ(AddHM(nullptr), -1);
    EXPECT_EQ(AddHM(""), -1);
    EXPECT_EQ(AddHM(R"({"name": "x", "vibration": {"kind": "keyframes", "keys": [[0, 2]]}})"), -1);
    // The three rejected texts used up no ids, so the first accepted one still gets 0.
    EXPECT_EQ(AddHM(kTap), 0);
}

TEST_F(Brask2, TheLastErrorSaysWhyATextWasRejected) {
    // Columns count from 1: in the second text the closing brace after the stray comma is the 14th
    // character.
    const std::pair<const char*, const char*> rejected[] = {
        {"", "line 1, column 1"},
        {R"({"name": "x",})", "line 1, column 14"},
        {R"({"name": "x", "vibraton": {}})", "unknown key \"vibraton\""},
    };
    for (const auto& [text, reason] : rejected) {
        EXPECT_EQ(AddHM(text), -1);
        EXPECT_NE(std::string(GetLastError()).find(reason), std::string::npos)
            << text << ": " << GetLastError();
    }
    EXPECT_EQ(AddHM(nullptr), -1);
    EXPECT_NE(std::string(GetLastError()), "");
    ASSERT_EQ(AddHM(kTap), 0);
    EXPECT_STREQ(GetLastError(), "") << "a success clears it";
    // A failed update sets the error text too, here for an id that was not handed out.
    EXPECT_EQ(UpdateHM(7, kTap), -1);
    EXPECT_STREQ(GetLastError(), "no material has the id 7");
}

TEST_F(Brask2, UnknownIdsReadAsZero) {
    ASSERT_EQ(AddHM(kTap), 0);
    // One id below the range, one just past the single material, and one far beyond it.
    for (const int id : {-1, 1, 1000}) {
        EXPECT_EQ(GetVibrationLength(id), 0.0f);
        EXPECT_EQ(GetTextureLength(id), 0.0f);
        EXPECT_EQ(GetVibrationAmp(id, 0.01f), 0.0f);
        EXPECT_EQ(GetTextureAmp(id, 0.01f), 0.0f);
        EXPECT_EQ(GetStiffnessAmp(id, 0.01f), 0.0f);
        EXPECT_EQ(PlayVibration(id), -1);
    }
}

TEST_F(Brask2, UpdateReplacesInPlaceAndKeepsTheOldOnFailure) {
    ASSERT_EQ(AddHM(kTap), 0);
    EXPECT_EQ(UpdateHM(0, kPlate), 0);
    EXPECT_FLOAT_EQ(GetTextureLength(0), 1.0f);
    EXPECT_EQ(UpdateHM(0, "{"), -1);
    // Still the length of kPlate: the text is parsed before the stored material is given up.
    EXPECT_FLOAT_EQ(GetTextureLength(0), 1.0f);
    EXPECT_EQ(UpdateHM(5, kTap), -1);
    EXPECT_EQ(AddQrCode("anything"), -1);
}

TEST_F(Brask2, ResetForgetsMaterialsAndRestartsIds) {
    EXPECT_EQ(Init(), 0);
    ASSERT_EQ(AddHM(kTap), 0);
    Quit();
    EXPECT_FLOAT_EQ(GetVibrationLength(0), 0.04f);  // Quit keeps materials
    Reset();
    EXPECT_EQ(GetVibrationLength(0), 0.0f);
    // Id 0 again shows that the numbering restarted, not just that the list was emptied.
    EXPECT_EQ(AddHM(kPlate), 0);
}

TEST_F(Brask2, RendererSidePlaybackFollowsComputeHaptics) {
    ASSERT_EQ(AddHM(kTap), 0);
    EXPECT_EQ(GetPerceptionRow(), 1);
    EXPECT_EQ(GetPerceptionCol(), 1);
    ASSERT_EQ(PlayVibration(0), 0);
    // The argument is the time passed since the last call, not an absolute time; 0.01 s lands on
    // the peak of kTap.
    ComputeHaptics(0.01f);
    EXPECT_FLOAT_EQ(GetBPHapticsFeedback(0, 0), 1.0f);
    EXPECT_EQ(GetBPHapticsFeedback(0, 1), 0.0f);
    // Filled with -1 so that untouched entries show: the grid is one by one, so one value is
    // written although there is room for four.
    float buffer[4] = {-1, -1, -1, -1};
    EXPECT_EQ(GetBufferBP(buffer, 4), 1);
    EXPECT_FLOAT_EQ(buffer[0], 1.0f);
    EXPECT_EQ(buffer[1], -1.0f);
    EXPECT_EQ(GetBufferBP(nullptr, 4), 0);

    ComputeHaptics(NAN);  // ignored: the clock stays
    EXPECT_FLOAT_EQ(GetBPHapticsFeedback(0, 0), 1.0f);
    ASSERT_EQ(StopVibration(0), 0);
    ComputeHaptics(0.01f);
    EXPECT_EQ(GetBPHapticsFeedback(0, 0), 0.0f);
    ASSERT_EQ(PlayVibration(0), 0);
    // Playback starts anew at 0 after the stop, and 0.05 s is beyond the last key at 0.04 s.
    ComputeHaptics(0.05f);  // past the end: stops
    EXPECT_EQ(GetBPHapticsFeedback(0, 0), 0.0f);
}

// An edge authored on a 5 ms mark is reached at the float a sampler names for that mark,
// step x 0.005f, which for 25 ms is one float step below the float nearest 0.025: keys, a
// layer's start, a ridge's start and end and a grain all change there, not one step later.
TEST_F(Brask2, EdgesOnFiveMillisecondMarksAreReachedAtTheSampledTime) {
    // Each curve changes at the mark (MARK, or FIFTH = MARK / 0.2, or PHASE = 1 - FIFTH); a
    // noise's grains are random, so there only the grain's value at the mark is compared.
    const char* const curves[] = {
        R"({"kind": "keyframes", "interpolation": "step", "keys": [[0, 1], [MARK, 0], [0.2, 0]]})",
        R"({"kind": "keyframes", "keys": [[0, 1], [MARK, 1], [MARK, 0], [0.2, 0]]})",
        R"({"kind": "layers", "layers": [{"kind": "keyframes", "keys": [[0, 1], [0.01, 1]],
            "offset": MARK}]})",
        R"({"kind": "grating", "length": 0.2, "period": 0.2, "duty": 0.5, "phase": PHASE})",
        R"({"kind": "grating", "length": 0.2, "period": 0.2, "duty": FIFTH})",
        R"({"kind": "noise", "length": 0.2, "grain": MARK, "seed": 7})",
    };
    for (const char* const curve : curves) {
        // Marks run from 5 ms to 150 ms, which stays inside the 0.2 s curves, so FIFTH is at most
        // 0.75 and PHASE at least 0.25.
        for (int step = 1; step <= 30; ++step) {
            const double mark = step * 0.005;
            std::string text = std::string(R"({"name": "edge", "vibration": )") + curve + "}";
            // For 25 ms FIFTH is 0.125 and PHASE 0.875. The phase is added to the position in
            // periods, so the next ridge starts at 0.125 of 0.2 s, again 25 ms.
            for (const auto& [word, value] : {std::pair<std::string, double>{"MARK", mark},
                                              {"FIFTH", mark / 0.2},
                                              {"PHASE", 1.0 - mark / 0.2}}) {
                // A word may occur twice in one curve. Searching from the start each time ends
                // because the digits put in cannot contain the word.
                for (std::size_t at = text.find(word); at != std::string::npos;
                     at = text.find(word)) {
                    char number[32];
                    // Six significant digits give the short decimal an author would write, without
                    // the rounding tail of the double product.
                    std::snprintf(number, sizeof number, "%.6g", value);
                    text.replace(at, word.size(), number);
                }
            }
            Reset();
            ASSERT_EQ(AddHM(text.c_str()), 0) << text;
            const float sampled = static_cast<float>(step) * 0.005f;
            // One millisecond to either side is clear of the edge yet still within the shortest
            // piece, the 5 ms grain, and within the layer that lasts 10 ms.
            const float inside = static_cast<float>(mark + 0.001);
            const float before = static_cast<float>(mark - 0.001);
            EXPECT_EQ(GetVibrationAmp(0, sampled), GetVibrationAmp(0, inside))
                << text << " at step " << step;
            if (std::string(curve).find("noise") == std::string::npos) {
                EXPECT_NE(GetVibrationAmp(0, before), GetVibrationAmp(0, inside)) << text;
            }
        }
    }
    Reset();
}

// A material whose name holds Latin-1 bytes, as a file saved in that encoding would: the
// wrapper's conversion turns each byte into its character in UTF-8, which the reader accepts.
TEST(Brask2Text, Latin1NameArrivesAsUtf8) {
    const std::string file = "{\"name\": \"caf\xE9 \xFC\xDF\xA0\"}";
    const auto asset = vornik::haptic_renderer::MakeTextAsset("latin1", file);
    const std::string text = vornik::haptic_renderer::BraskWrapper::parseMaterial(asset);
    const auto parsed = vornik::brask2::ParseMaterial(text);
    ASSERT_TRUE(parsed.material) << parsed.error;
    // Each byte from 0x80 up becomes two: E9 turns into C3 A9, and the no-break space A0 into C2
    // A0.
    EXPECT_EQ(parsed.material->name, "caf\xC3\xA9 \xC3\xBC\xC3\x9F\xC2\xA0");
    Reset();
    EXPECT_EQ(AddHM(text.c_str()), 0);
    // In UTF-8 E9 opens a sequence of three bytes, but a space follows it here.
    EXPECT_EQ(AddHM(file.c_str()), -1);  // the raw bytes are not UTF-8
    Reset();
}

// The defined, default-visibility symbols in the library's dynamic symbol table.
std::set<std::string> ExportedSymbols(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    std::set<std::string> names;
    // A file that is absent or too short gives an empty set, which then fails the comparison in
    // the test.
    if (bytes.size() < sizeof(Elf64_Ehdr)) {
        return names;
    }
    Elf64_Ehdr header;
    // Headers and symbols are copied out because the byte buffer promises no alignment for these
    // structs.
    std::memcpy(&header, bytes.data(), sizeof header);
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    std::memcpy(sections.data(), bytes.data() + header.e_shoff,
                sizeof(Elf64_Shdr) * sections.size());
    for (const Elf64_Shdr& section : sections) {
        if (section.sh_type != SHT_DYNSYM) {
            continue;
        }
        // For a symbol table, sh_link is the index of the section that holds its names.
        const Elf64_Shdr& strings = sections[section.sh_link];
        for (std::size_t offset = 0; offset < section.sh_size; offset += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, bytes.data() + section.sh_offset + offset, sizeof symbol);
            // Undefined symbols are imports. Weak ones pass this filter, so an inline function or
            // template that leaks out of the library counts as exported.
            if (symbol.st_shndx == SHN_UNDEF || ELF64_ST_BIND(symbol.st_info) == STB_LOCAL ||
                ELF64_ST_VISIBILITY(symbol.st_other) != STV_DEFAULT) {
                continue;
            }
            // st_name is an offset into the string section, where the name ends at a zero byte.
            names.insert(bytes.data() + strings.sh_offset + symbol.st_name);
        }
    }
    return names;
}

TEST(Brask2Library, ExportsItsEntryPointsOnly) {
    const std::set<std::string> expected(vornik::testing::kRendererEntryPoints.begin(),
                                         vornik::testing::kRendererEntryPoints.end());
    EXPECT_EQ(ExportedSymbols(BRASK2_LIBRARY_PATH), expected);
}

}  // namespace
