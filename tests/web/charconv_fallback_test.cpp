// The web build's floating-point to_chars and from_chars, held to the native standard library's
// results: what the browser writes and reads must be what the desktop writes and reads.
#include "cmake/web/include/vornik_web/charconv_fallback.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Runs the web build's number formatting and parsing side by side with std::to_chars and
// std::from_chars and demands identical results. Native and Fallback turn one value into its
// shortest text, each through its own library, and the first two tests compare them over edge
// values and random bit patterns. The later tests cover a target that is too small, explicit
// precisions, and parsing, where the error and the end position count as much as the value. The
// native library is the only reference, so no expected texts are written out for the comparisons.
template <class T>
std::string Native(T value) {
    // Room for the longest shortest form of a double: -1.7976931348623157e+308 has 24 characters.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the text ends at the returned pointer.
    return std::string(buffer, result.ptr);
}

// Instantiated for double and float, since the shortest text depends on the type: 0.1f is "0.1" as
// a float but 0.10000000149011612 once widened to double. The error is checked with EXPECT because
// ASSERT cannot be used in a function that returns a value.
template <class T>
std::string Fallback(T value) {
    char buffer[64];
    const auto result = vornik_web::ToCharsShortest(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(result.ec, std::errc{});
    return std::string(buffer, result.ptr);
}

// Values whose shortest text is near a choice: fixed against exponent form, the ends of the
// ranges, powers of ten, rounding at the last digit.
const std::vector<double> kEdgeValues = {0.0,
                                         -0.0,
                                         1.0,
                                         -1.0,
                                         0.1,
                                         0.3,
                                         1.0 / 3.0,
                                         2.0 / 3.0,
                                         100.0,
                                         1e15,
                                         1e16,
                                         1e17,
                                         1e21,
                                         1e22,
                                         1e23,
                                         123456789.0,
                                         1234567890123456789.0,
                                         0.001,
                                         0.0001,
                                         0.00001,
                                         1e-7,
                                         5e-324,
                                         2.5e-308,
                                         std::numeric_limits<double>::max(),
                                         std::numeric_limits<double>::min(),
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity(),
                                         9007199254740993.0,
                                         0.15,
                                         0.25,
                                         1.5e10,
                                         16.0,
                                         1e-5,
                                         12345.678,
                                         60.0,
                                         1.0 / 60.0};

TEST(CharconvFallback, ShortestTextIsTheNativeOneForDoubles) {
    std::vector<double> values = kEdgeValues;
    // A fixed seed, so a failing value turns up again on the next run.
    std::mt19937_64 random(20270102);
    for (int i = 0; i < 20000; ++i) {
        // Random bits rather than random numbers: every exponent is equally likely, so tiny, huge
        // and subnormal values all come up. About one pattern in 2048 has the exponent of infinity
        // and NaN; the NaNs are dropped.
        const double value = std::bit_cast<double>(random());
        if (!std::isnan(value)) {
            values.push_back(value);
        }
        // Short decimals too, where fixed and exponent form are close in length.
        values.push_back(static_cast<double>(random() % 100000) *
                         std::pow(10.0, static_cast<int>(random() % 40) - 20));
    }
    for (double value : values) {
        // Comparing texts also tells -0 from 0, which == would not. The bits in the message give
        // the failing value exactly.
        ASSERT_EQ(Fallback(value), Native(value)) << "bits " << std::bit_cast<std::uint64_t>(value);
    }
}

TEST(CharconvFallback, ShortestTextIsTheNativeOneForFloats) {
    std::vector<float> values;
    for (double value : kEdgeValues) {
        values.push_back(static_cast<float>(value));
    }
    // The ends of the double range are not those of float, so float's own largest and smallest
    // positive values are added.
    values.push_back(std::numeric_limits<float>::max());
    values.push_back(std::numeric_limits<float>::denorm_min());
    std::mt19937 random(20270102);
    for (int i = 0; i < 20000; ++i) {
        // The generator's result type may be wider than 32 bits, and bit_cast needs both sizes
        // equal, hence the cast first.
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isnan(value)) {
            values.push_back(value);
        }
    }
    for (float value : values) {
        ASSERT_EQ(Fallback(value), Native(value)) << "bits " << std::bit_cast<std::uint32_t>(value);
    }
}

// 12345.5 needs seven characters and the target offers three. As with the standard functions, the
// error is value_too_large and the pointer is the end of the target.
TEST(CharconvFallback, ShortTargetIsTooSmallNotOverrun) {
    char buffer[8] = "xxxxxxx";
    const auto result = vornik_web::ToCharsShortest(buffer, buffer + 3, 12345.5);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, buffer + 3);
    // Stricter than the standard, which leaves the target's contents unspecified on this error:
    // nothing may have been written, not even inside the three characters offered.
    EXPECT_EQ(std::string(buffer), "xxxxxxx");
    const auto general =
        vornik_web::ToCharsPrecision(buffer, buffer + 3, 12345.5, std::chars_format::general, 7);
    EXPECT_EQ(general.ec, std::errc::value_too_large);
}

TEST(CharconvFallback, PrecisionFormsAreTheNativeOnes) {
    // Chosen around the rules of each form. In general form 1e-4 stays fixed and 1e-5 takes an
    // exponent; at precision 7, 1234567 stays fixed while 12345678 becomes 1.234568e+07. In fixed
    // form at precision 0, -2.5 is an exact tie and rounds to the even -2.
    const std::vector<double> values = {0.0,       1.0,        0.1, 1e-5, 1e-4,
                                        1234567.0, 12345678.0, 1e7, -2.5, 3.14159265358979,
                                        1e300,     6e-320};
    const std::vector<std::chars_format> formats = {
        std::chars_format::general, std::chars_format::fixed, std::chars_format::scientific};
    for (double value : values) {
        for (std::chars_format format : formats) {
            for (int precision : {0, 1, 3, 7, 17}) {
                // Fixed form is the long one: 1e300 at precision 17 takes 301 digits, the point
                // and 17 more, 319 characters in all.
                char native[512];
                char fallback[512];
                const auto n =
                    std::to_chars(native, native + sizeof native, value, format, precision);
                const auto f = vornik_web::ToCharsPrecision(fallback, fallback + sizeof fallback,
                                                            value, format, precision);
                ASSERT_EQ(std::string(fallback, f.ptr), std::string(native, n.ptr))
                    << value << " format " << static_cast<int>(format) << " precision "
                    << precision;
            }
        }
    }
}

// Each text is parsed by both, in each decimal format: the same value, the same end, the same
// error, and an out-of-range value left as it was.
TEST(CharconvFallback, ParsingMatchesTheNativeOne) {
    // The list mixes whole numbers, texts with a valid start and texts that must be refused.
    // from_chars takes neither a leading plus nor a space, so "+1" and " 1" are errors, while
    // "12abc" gives 12 and stops at the a. "0x1p3" gives 0 and stops at the x, since these formats
    // are decimal.
    const std::vector<std::string> texts = {"0",
                                            "-0",
                                            "1",
                                            "1.5",
                                            ".5",
                                            "5.",
                                            "-.5",
                                            ".",
                                            "-",
                                            "",
                                            "+1",
                                            " 1",
                                            "1e5",
                                            "1E-5",
                                            "1e",
                                            "1e+",
                                            "1e+x",
                                            "2.5e-3x",
                                            "12abc",
                                            "inf",
                                            "-INF",
                                            "infinity",
                                            "Infinityx",
                                            "infin",
                                            "nan",
                                            "NaN(123)",
                                            "nan(",
                                            "1e400",
                                            "-1e400",
                                            "1e-400",
                                            "0x1p3",
                                            "007",
                                            "1.2.3",
                                            "3.4028235e38",
                                            "3.5e38",
                                            "1e-46",
                                            "0.000000000000000000000000000000000000000000001",
                                            "60",
                                            "0.016"};
    const std::vector<std::chars_format> formats = {
        std::chars_format::general, std::chars_format::fixed, std::chars_format::scientific};
    for (const std::string& text : texts) {
        for (std::chars_format format : formats) {
            // None of the texts means 42, so a value still at 42 shows that a failed parse did not
            // touch it.
            double native = 42.0;
            double fallback = 42.0;
            const char* first = text.data();
            const char* last = first + text.size();
            const auto n = std::from_chars(first, last, native, format);
            const auto f = vornik_web::FromChars(first, last, fallback, format);
            ASSERT_EQ(f.ec, n.ec) << "'" << text << "' format " << static_cast<int>(format);
            // The offset says how much of the text was used: 0 for a refused text, 3 for "1.2.3"
            // in general form, which stops at the second point.
            ASSERT_EQ(f.ptr - first, n.ptr - first) << "'" << text << "'";
            // NaN is unequal even to itself, so only its error and end position can be compared.
            if (!std::isnan(native)) {
                ASSERT_EQ(fallback, native) << "'" << text << "'";
            }
            // Float has its own limits, so it is parsed separately: "3.5e38" and "1e-46" fit a
            // double but are out of range for a float, and must then leave 42 in place.
            float nativeFloat = 42.0f;
            float fallbackFloat = 42.0f;
            const auto nf = std::from_chars(first, last, nativeFloat, format);
            const auto ff = vornik_web::FromChars(first, last, fallbackFloat, format);
            ASSERT_EQ(ff.ec, nf.ec) << "'" << text << "' as float";
            ASSERT_EQ(ff.ptr - first, nf.ptr - first) << "'" << text << "' as float";
            if (!std::isnan(nativeFloat)) {
                ASSERT_EQ(fallbackFloat, nativeFloat) << "'" << text << "' as float";
            }
        }
    }
}

}  // namespace
