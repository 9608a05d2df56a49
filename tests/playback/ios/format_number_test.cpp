#include "playback/ios/format_number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>
#include <stdexcept>
#include <string>

#include "playback/ios/ios_utilities.h"

namespace vornik::playback::ios {
namespace {

struct NumberCase {
    float value;
    const char* text;
};

TEST(FormatNumberTest, GeneralNotationWithSevenDigits) {
    const NumberCase cases[] = {
        {0.0F, "0"},
        {1.0F, "1"},
        {-2.0F, "-2"},
        {0.5F, "0.5"},
        {0.005F, "0.005"},
        {0.1F, "0.1"},
        {200.0F / 255.0F, "0.7843137"},
        {1.0F / 3.0F, "0.3333333"},
        {12345.678F, "12345.68"},
        {-0.25F, "-0.25"},
        {0.0001F, "0.0001"},
        {9999999.0F, "9999999"},
        // Exponent form below 0.0001 and from 10 000 000, at least two exponent digits.
        {5e-05F, "5E-05"},
        {-1e-05F, "-1E-05"},
        {0.00009999F, "9.999E-05"},
        {1e+07F, "1E+07"},
        {123456789.0F, "1.234568E+08"},
        {1.5e-10F, "1.5E-10"},
        {3.4028235e+38F, "3.402823E+38"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value), c.text) << "for " << c.text;
    }
}

// "0.005", "0.08", "1.2": a multiple of 5 ms as exact decimal text.
std::string FiveMillisecondSteps(int steps) {
    const int thousandths = steps * 5;
    std::string text = std::to_string(thousandths / 1000);
    if (const int rest = thousandths % 1000; rest != 0) {
        std::string digits = std::to_string(1000 + rest).substr(1);
        digits.erase(digits.find_last_not_of('0') + 1);
        text += "." + digits;
    }
    return text;
}

// Pattern times are single-precision products of an integer and the 5 ms step; seven digits must
// hide their float error for every point of a curve and for every curve start of the first 8 s.
// (Products such as 20 x 0.005 = 0.09999999 do show at seven digits; the writer never forms
// them, and curve starts only do so from 8.56 s on.)
TEST(FormatNumberTest, FiveMillisecondTimesCarryNoFloatNoise) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(FormatNumber(static_cast<float>(i) * 0.005F), FiveMillisecondSteps(i));
    }
    for (int b = 0; b <= 1600; b += 16) {
        EXPECT_EQ(FormatNumber(static_cast<float>(b) * 0.005F), FiveMillisecondSteps(b));
    }
}

// Restores the "C" locale however the test ends.
class GlobalLocale {
  public:
    explicit GlobalLocale(const char* name) { std::locale::global(std::locale(name)); }
    ~GlobalLocale() { std::locale::global(std::locale::classic()); }
};

TEST(FormatNumberTest, PointSeparatorUnderACommaLocale) {
    const std::string expected = *iOSUtilities::BufferToAHAP(
        std::vector<float>{0.5F, 1.0F, 5e-05F, 2.0e+07F}, 0.25F, 0.02F, 0.005F);
    std::optional<GlobalLocale> german;
    try {
        german.emplace("de_DE.UTF-8");
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (Debian package locales-all)";
    }
    // The locale is really in force for the C library, so the check below means something.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%g", 0.5);
    ASSERT_STREQ(probe, "0,5");

    EXPECT_EQ(FormatNumber(0.5F), "0.5");
    EXPECT_EQ(FormatNumber(1234567.0F), "1234567");
    EXPECT_EQ(FormatNumber(5e-05F), "5E-05");
    EXPECT_EQ(*iOSUtilities::BufferToAHAP(std::vector<float>{0.5F, 1.0F, 5e-05F, 2.0e+07F}, 0.25F,
                                          0.02F, 0.005F),
              expected);
}

}  // namespace
}  // namespace vornik::playback::ios
