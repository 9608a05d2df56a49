/*
 * Checks UTF-8 decoding, the errors for unusable font files and the text measures of a real font,
 * which is skipped where none is found.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/host/gl/font.h"
#include "tests/fixtures/temp_path.h"

namespace vornik::desktop {
namespace {

TEST(Font, DecodesUtf8AndSurvivesBrokenBytes) {
    EXPECT_EQ(DecodeUtf8("Tap \xe2\x80\xa2 \xc3\xa9"), U"Tap \u2022 \u00e9");
    // The literal is split because a hex escape takes as many hex digits as follow, and b is one.
    EXPECT_EQ(DecodeUtf8("a\xff"
                         "b"),
              U"a\uFFFDb");
    // Each byte of the unfinished sequence becomes its own replacement character.
    EXPECT_EQ(DecodeUtf8("\xe2\x80"), U"\uFFFD\uFFFD");  // cut short
    EXPECT_EQ(DecodeUtf8(""), U"");
}

TEST(Font, ABadFileIsAClearError) {
    const std::filesystem::path file =
        vornik::testing::UniqueTempPath("vornik_font_test_not_a_font", ".ttf");
    // The temporary stream closes at the end of this statement, so the text is on disk before Font
    // opens the file.
    std::ofstream(file) << "this is not a font";
    try {
        Font font(file);
        FAIL() << "a text file was taken for a font";
    } catch (const FontError& error) {
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos);
    }
    std::filesystem::remove(file);
    EXPECT_THROW(Font("no/such/font.ttf"), FontError);
}

TEST(Font, MeasuresWithTheSystemFont) {
    const auto file = Font::Find(VORNIK_SOURCE_DIR "/assets");
    if (!file) {
        GTEST_SKIP() << "no font installed (fonts-dejavu-core)";
    }
    const Font font(*file);
    const float narrow = font.Measure(U"iiii", 20);
    const float wide = font.Measure(U"WWWW", 20);
    EXPECT_GT(narrow, 0);
    // A font with equal widths for all letters would fail here.
    EXPECT_GT(wide, narrow * 2);
    EXPECT_NEAR(font.Measure(U"WWWW", 40), 2 * wide, 0.5f);
    EXPECT_GT(font.Ascent(20), 0);
    // Descent is measured from the baseline upwards, hence negative, and subtracting it below adds
    // to the height.
    EXPECT_LT(font.Descent(20), 0);
    EXPECT_GT(font.LineHeight(20), font.Ascent(20) - font.Descent(20) - 0.01f);
}

}  // namespace
}  // namespace vornik::desktop
