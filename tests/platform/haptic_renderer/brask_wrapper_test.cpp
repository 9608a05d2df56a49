/*
 * Checks the wrapper between the program and the haptic renderer at three levels. First comes the
 * conversion of a material's bytes to UTF-8 text, then the calls as a backend set by the test
 * receives them, and last the loading of a real shared library. A ScopedRendererBackend replaces
 * the backend for as long as it lives, so those tests need no library. The loading tests steer the
 * wrapper through the BRASK2_LIBRARY variable and must reset it between attempts, since the
 * outcome of an attempt is remembered.
 */
#include "platform/haptic_renderer/brask_wrapper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/haptic_renderer/native_renderer.h"
#include "platform/haptic_renderer/scoped_renderer_backend.h"
#include "platform/log/log.h"

namespace vornik::haptic_renderer {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Converted {
    const char* label;
    Bytes bytes;
    std::string text;
};

class ParseMaterial : public testing::TestWithParam<Converted> {};

// Each byte is taken as the character of the same number, so those from 0x80 up become two bytes.
// 0xE9 is 11101001 in binary: its top two bits go into 0xC3 and its low six into 0xA9.
TEST_P(ParseMaterial, TurnsEachByteIntoItsCharacterInUtf8) {
    EXPECT_EQ(BraskWrapper::parseMaterial(MakeTextAsset("m", GetParam().bytes)), GetParam().text);
}

// The labels become part of the test names, so they hold only letters and digits. The expected
// text for ByteE9 is split in two because a hex escape takes in every hex digit that follows, and
// "b" is one.
INSTANTIATE_TEST_SUITE_P(
    Bytes, ParseMaterial,
    testing::Values(Converted{"Empty", {}, ""}, Converted{"Ascii", {'{', '}', '\n'}, "{}\n"},
                    Converted{"Byte7F", {0x7F}, "\x7F"}, Converted{"Byte80", {0x80}, "\xC2\x80"},
                    Converted{"ByteE9",
                              {'a', 0xE9, 'b'},
                              "a\xC3\xA9"
                              "b"},
                    Converted{"ByteFF", {0xFF}, "\xC3\xBF"},
                    // Already UTF-8 on disk: each byte is converted again, as the layer always has
                    Converted{"Utf8Twice", {0xC3, 0xA9}, "\xC3\x83\xC2\xA9"},
                    Converted{"ZeroKept", {'a', 0, 'b'}, std::string("a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ParseMaterialAbsent, GivesTheEmptyText) {
    EXPECT_EQ(BraskWrapper::parseMaterial(nullptr), "");
}

// Records what the renderer receives.
class RecordingRenderer : public RendererBackend {
  public:
    // Stores a copy that ends at the first zero byte, which is all a renderer can see of a C
    // string. The returned 3 is the id that GetStiffnessAmp expects back.
    int AddHM(const char* material) override {
        received.emplace_back(material);
        return 3;
    }
    // Gives the step back only for id 3, so the right answer proves that both arguments came
    // through.
    float GetStiffnessAmp(int id, float _step) override { return id == 3 ? _step : 0.0f; }

    std::vector<std::string> received;
};

TEST(BraskWrapperBackend, RendererReceivesZeroTerminatedUtf8) {
    RecordingRenderer renderer;
    ScopedRendererBackend scope(renderer);
    // The conversion keeps the zero byte, but the text is passed on as a C string and ends there,
    // so "y" never arrives. 0xB5 arrives as 0xC2 0xB5.
    EXPECT_EQ(BraskWrapper::AddHM(MakeTextAsset("m", Bytes{'x', 0xB5, 0, 'y'})), 3);
    // A missing asset still reaches the renderer, as an empty text.
    EXPECT_EQ(BraskWrapper::AddHM(nullptr), 3);
    // RecordingRenderer does not override UpdateHM, so the base class answers and the list stays
    // at two entries.
    EXPECT_EQ(BraskWrapper::UpdateHM(3, MakeTextAsset("m", Bytes{0xA0})), -1);  // default
    ASSERT_EQ(renderer.received.size(), 2u);
    EXPECT_EQ(renderer.received[0], "x\xC2\xB5");
    EXPECT_EQ(renderer.received[1], "");
    EXPECT_FLOAT_EQ(BraskWrapper::GetStiffnessAmp(3, 0.75f), 0.75f);
    EXPECT_EQ(BraskWrapper::GetTextureLength(3), 0.0f);  // not overridden: the harmless default
}

TEST(BraskWrapperBackend, ScopeRestoresThePreviousBackend) {
    RecordingRenderer outer;
    RecordingRenderer inner;
    ScopedRendererBackend outerScope(outer);
    {
        // While both scopes live the inner one receives the calls; when it ends the outer one is
        // back. One call in each place must therefore give one entry in each list.
        ScopedRendererBackend innerScope(inner);
        BraskWrapper::AddHM(nullptr);
    }
    BraskWrapper::AddHM(nullptr);
    EXPECT_EQ(inner.received.size(), 1u);
    EXPECT_EQ(outer.received.size(), 1u);
    // A backend set by a scope counts as available, and as no library was loaded for it the path
    // is empty.
    EXPECT_TRUE(BraskWrapper::IsAvailable());
    EXPECT_EQ(BraskWrapper::LibraryPath(), "");
}

// Loading the real library, or a stand-in, by name. Every case starts unloaded with
// BRASK2_LIBRARY as the case sets it, and leaves things that way.
class BraskWrapperLoading : public testing::Test {
  protected:
    void SetUp() override {
        unsetenv("BRASK2_LIBRARY");
        // The variable is cleared before the reset, so the next attempt to load finds neither an
        // old setting nor an old outcome.
        BraskWrapper::ResetForTests();
    }
    void TearDown() override {
        BraskWrapper::Reset();
        unsetenv("BRASK2_LIBRARY");
        BraskWrapper::ResetForTests();
    }
    // Takes effect at the next attempt to load, so call it before the first wrapper call of a
    // test, or follow it with a reset.
    static void Use(const std::string& path) { setenv("BRASK2_LIBRARY", path.c_str(), 1); }

    log::Capture _log;
};

// Each key is a time and a strength. The last key gives the length 0.04, and the middle one the
// strength 1 at 0.01.
constexpr const char* kTap = R"({"name": "tap",
    "vibration": {"kind": "keyframes", "keys": [[0, 0], [0.01, 1], [0.04, 0]]}})";

TEST_F(BraskWrapperLoading, LoadsTheLibraryNamedBySetting) {
    Use(BRASK2_LIBRARY_PATH);
    const int id = BraskWrapper::AddHM(MakeTextAsset("tap", kTap));
    ASSERT_GE(id, 0) << BraskWrapper::LoadError();
    EXPECT_EQ(BraskWrapper::LibraryPath(), BRASK2_LIBRARY_PATH);
    EXPECT_FLOAT_EQ(BraskWrapper::GetVibrationLength(id), 0.04f);
    EXPECT_FLOAT_EQ(BraskWrapper::GetVibrationAmp(id, 0.01f), 1.0f);
    // The empty text of a missing asset is no valid material for the real library, which answers
    // -1.
    EXPECT_EQ(BraskWrapper::AddHM(nullptr), -1);
    EXPECT_EQ(BraskWrapper::Init(), 0);  // resolved on first use
    EXPECT_EQ(BraskWrapper::GetPerceptionRow(), 1);
    EXPECT_TRUE(_log.Entries().empty());
}

TEST_F(BraskWrapperLoading, FindsTheLibraryNextToTheExecutable) {
    ASSERT_TRUE(BraskWrapper::IsAvailable()) << BraskWrapper::LoadError();
    // On Linux this link leads to the running program, whose folder the wrapper is expected to
    // search when the variable is not set.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(BraskWrapper::LibraryPath(), (executable.parent_path() / "libBrask2.so").string());
}

TEST_F(BraskWrapperLoading, MissingLibraryIsOneClearErrorAndTheRestGoesOn) {
    Use("/nonexistent/libBrask2.so");
    // The first call tries to load and logs the failure. The calls after it get their fallback
    // values, -1 for an id and 0 for the rest, without another entry.
    EXPECT_EQ(BraskWrapper::AddHM(MakeTextAsset("tap", kTap)), -1);
    EXPECT_EQ(BraskWrapper::AddHM(MakeTextAsset("tap", kTap)), -1);
    EXPECT_EQ(BraskWrapper::GetVibrationLength(0), 0.0f);
    EXPECT_EQ(BraskWrapper::GetTextureLength(0), 0.0f);
    EXPECT_EQ(BraskWrapper::GetVibrationAmp(0, 0.0f), 0.0f);
    EXPECT_EQ(BraskWrapper::GetTextureAmp(0, 0.0f), 0.0f);
    EXPECT_EQ(BraskWrapper::GetStiffnessAmp(0, 0.0f), 0.0f);
    EXPECT_FALSE(BraskWrapper::IsAvailable());

    ASSERT_EQ(_log.Entries().size(), 1u);
    const log::Entry& entry = _log.Entries()[0];
    EXPECT_EQ(entry.level, log::Level::Error);
    EXPECT_EQ(entry.context, "BraskWrapper");
    EXPECT_NE(entry.text.find("Brask2"), std::string::npos) << entry.text;
    EXPECT_NE(entry.text.find("/nonexistent/libBrask2.so"), std::string::npos) << entry.text;
    EXPECT_NE(entry.text.find("BRASK2_LIBRARY"), std::string::npos) << entry.text;
    EXPECT_EQ(BraskWrapper::LoadError(), entry.text);
}

TEST_F(BraskWrapperLoading, SearchedPlacesAreNamedWhenNothingIsFound) {
    // A folder without the library stands for the executable's; nothing of that name is on the
    // loader's path either. An empty setting counts as unset.
    setenv("BRASK2_LIBRARY", "", 1);
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    std::string error;
    // Calls the loader directly, because the folder to search can be given here, and the error
    // comes back as text.
    EXPECT_FALSE(NativeRenderer::Load(error, folder));
    EXPECT_NE(error.find("Brask2"), std::string::npos) << error;
    EXPECT_NE(error.find("next to the executable"), std::string::npos) << error;
    EXPECT_NE(error.find((folder / "libBrask2.so").string()), std::string::npos) << error;
    EXPECT_NE(error.find("the loader's search path"), std::string::npos) << error;
}

TEST_F(BraskWrapperLoading, LibraryLackingAnEntryPointIsRefused) {
    // The library lacks GetStiffnessAmp. It is refused as a whole, so even AddHM fails, and the
    // error names both the function and the file.
    Use(PARTIAL_RENDERER_PATH);
    EXPECT_EQ(BraskWrapper::AddHM(MakeTextAsset("tap", kTap)), -1);
    EXPECT_FALSE(BraskWrapper::IsAvailable());
    ASSERT_EQ(_log.Texts(log::Level::Error).size(), 1u);
    const std::string error = _log.Texts(log::Level::Error)[0];
    EXPECT_NE(error.find("GetStiffnessAmp"), std::string::npos) << error;
    EXPECT_NE(error.find(PARTIAL_RENDERER_PATH), std::string::npos) << error;
}

TEST_F(BraskWrapperLoading, AnyLibraryWithTheSixStandsIn) {
    Use(STAND_IN_RENDERER_PATH);
    // The six functions needed for loading are AddHM and the five length and strength queries that
    // follow.
    const int id = BraskWrapper::AddHM(MakeTextAsset("tap", kTap));
    EXPECT_EQ(id, 41);
    EXPECT_FLOAT_EQ(BraskWrapper::GetVibrationLength(id), 0.5f);
    EXPECT_FLOAT_EQ(BraskWrapper::GetTextureLength(id), 2.0f);
    // Both strength queries get 0.3 but must answer differently, so two functions bound the wrong
    // way round would be noticed.
    EXPECT_FLOAT_EQ(BraskWrapper::GetVibrationAmp(id, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(BraskWrapper::GetTextureAmp(id, 0.3f), 0.25f);
    EXPECT_FLOAT_EQ(BraskWrapper::GetStiffnessAmp(id, 0.5f), 0.25f);
    EXPECT_TRUE(_log.Entries().empty());

    // The rest is looked up on first use: missing ones answer harmlessly, with one error each.
    EXPECT_EQ(BraskWrapper::UpdateHM(id, MakeTextAsset("tap", kTap)), -1);
    EXPECT_EQ(BraskWrapper::UpdateHM(id, MakeTextAsset("tap", kTap)), -1);
    EXPECT_EQ(BraskWrapper::Init(), 0);
    const auto errors = _log.Texts(log::Level::Error);
    // UpdateHM was called twice and Init once, yet there are two errors: a missing function is
    // reported at its first use only.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("UpdateHM"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Init"), std::string::npos) << errors[1];
    EXPECT_TRUE(BraskWrapper::IsAvailable());
}

TEST_F(BraskWrapperLoading, AFailedLoadIsRetriedOnlyAfterAReset) {
    Use("/nonexistent/libBrask2.so");
    EXPECT_FALSE(BraskWrapper::IsAvailable());
    Use(BRASK2_LIBRARY_PATH);
    EXPECT_FALSE(BraskWrapper::IsAvailable());  // the first attempt's answer stays
    BraskWrapper::ResetForTests();
    EXPECT_TRUE(BraskWrapper::IsAvailable());
    // The one error is from the first attempt. The second question repeats its answer without
    // logging, and the load after the reset succeeds.
    EXPECT_EQ(_log.Texts(log::Level::Error).size(), 1u);
}

}  // namespace
}  // namespace vornik::haptic_renderer
