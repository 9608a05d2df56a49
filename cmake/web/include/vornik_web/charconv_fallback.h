// Floating-point to_chars and from_chars over the C library, for a standard library that lacks
// them (the web build's; see ../charconv). Native builds compile this header only in its test,
// which holds it to the standard library's own results.
#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace vornik_web {

namespace charconv_detail {

inline double ParseC(const char* text, double*) {
    return std::strtod(text, nullptr);
}
inline float ParseC(const char* text, float*) {
    return std::strtof(text, nullptr);
}

inline std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (text.size() > static_cast<std::size_t>(last - first)) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

inline bool SameLetters(const char* first, const char* last, const char* lower) {
    for (; *lower != '\0'; ++lower, ++first) {
        if (first == last || (*first | 0x20) != *lower) {
            return false;
        }
    }
    return true;
}

inline const char* SkipDigits(const char* at, const char* last) {
    while (at != last && *at >= '0' && *at <= '9') {
        ++at;
    }
    return at;
}

}  // namespace charconv_detail

// The shortest text that reads back as `value`, in fixed or exponent form, whichever is shorter
// (fixed on a tie), as std::to_chars(first, last, value) writes it.
template <class T>
std::to_chars_result ToCharsShortest(char* first, char* last, T value) {
    using namespace charconv_detail;
    const bool negative = std::signbit(value);
    const std::string sign = negative ? "-" : "";
    if (std::isnan(value)) {
        return Put(first, last, sign + "nan");
    }
    if (std::isinf(value)) {
        return Put(first, last, sign + "inf");
    }
    if (value == 0) {
        return Put(first, last, sign + "0");
    }
    // The fewest significant digits whose correctly rounded text reads back the same.
    char text[64];
    for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        if (ParseC(text, static_cast<T*>(nullptr)) == value) {
            break;
        }
    }
    // text is "[-]d[.ddd]e<sign><digits>".
    std::string mantissa;
    const char* at = text + (negative ? 1 : 0);
    for (; *at != 'e'; ++at) {
        if (*at != '.') {
            mantissa += *at;
        }
    }
    const int exponent = std::atoi(at + 1);
    while (mantissa.size() > 1 && mantissa.back() == '0') {
        mantissa.pop_back();
    }

    std::string scientific = mantissa.substr(0, 1);
    if (mantissa.size() > 1) {
        scientific += "." + mantissa.substr(1);
    }
    const int magnitude = exponent < 0 ? -exponent : exponent;
    scientific += std::string(exponent < 0 ? "e-" : "e+") + (magnitude < 10 ? "0" : "") +
                  std::to_string(magnitude);

    std::string fixed;
    const int size = static_cast<int>(mantissa.size());
    if (exponent < 0) {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    } else if (size <= exponent + 1) {
        // An integer past its shortest digits is written whole, with the digits it has rather
        // than zeros (the standard's fixed form), which is as long as the zero-padded text.
        char whole[512];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
        fixed = whole;
    } else {
        fixed = mantissa.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                mantissa.substr(static_cast<std::size_t>(exponent + 1));
    }
    return Put(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

// std::to_chars(first, last, value, format, precision): printf's %.*g, %.*e, %.*f or %.*a.
inline std::to_chars_result ToCharsPrecision(char* first, char* last, double value,
                                             std::chars_format format, int precision) {
    const char* spec = format == std::chars_format::fixed        ? "%.*f"
                       : format == std::chars_format::scientific ? "%.*e"
                       : format == std::chars_format::hex        ? "%.*a"
                                                                 : "%.*g";
    if (precision < 0) {
        precision = 6;
    }
    const int length = std::snprintf(nullptr, 0, spec, precision, value);
    if (length < 0) {
        return {last, std::errc::value_too_large};
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), spec, precision, value);
    text.pop_back();
    return charconv_detail::Put(first, last, text);
}

// std::from_chars for decimal text: an optional '-', digits with an optional point, an exponent
// as `format` allows, or inf, infinity, nan; no leading blanks or '+'. A value out of range
// leaves `value` as it was.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value,
                                 std::chars_format format = std::chars_format::general) {
    using namespace charconv_detail;
    const char* at = first;
    if (at != last && *at == '-') {
        ++at;
    }
    const char* end = nullptr;
    if (SameLetters(at, last, "infinity")) {
        end = at + 8;
    } else if (SameLetters(at, last, "inf")) {
        end = at + 3;
    } else if (SameLetters(at, last, "nan")) {
        end = at + 3;
        // nan(n-char-sequence) is taken whole only when it is closed.
        if (end != last && *end == '(') {
            const char* close = end + 1;
            while (close != last &&
                   (std::isalnum(static_cast<unsigned char>(*close)) || *close == '_')) {
                ++close;
            }
            if (close != last && *close == ')') {
                end = close + 1;
            }
        }
    } else {
        if (format == std::chars_format::hex) {
            return {first, std::errc::invalid_argument};
        }
        const char* digits = at;
        at = SkipDigits(at, last);
        bool any = at != digits;
        if (at != last && *at == '.') {
            const char* fraction = ++at;
            at = SkipDigits(at, last);
            any = any || at != fraction;
        }
        if (!any) {
            return {first, std::errc::invalid_argument};
        }
        const bool exponentAllowed = format != std::chars_format::fixed;
        const bool exponentRequired = format == std::chars_format::scientific;
        bool hasExponent = false;
        if (exponentAllowed && at != last && (*at == 'e' || *at == 'E')) {
            const char* power = at + 1;
            if (power != last && (*power == '+' || *power == '-')) {
                ++power;
            }
            const char* powerEnd = SkipDigits(power, last);
            if (powerEnd != power) {
                at = powerEnd;
                hasExponent = true;
            }
        }
        if (exponentRequired && !hasExponent) {
            return {first, std::errc::invalid_argument};
        }
        end = at;
    }
    const std::string text(first, end);
    errno = 0;
    const T parsed = ParseC(text.c_str(), static_cast<T*>(nullptr));
    if (errno == ERANGE && (parsed == 0 || std::isinf(parsed))) {
        return {end, std::errc::result_out_of_range};
    }
    value = parsed;
    return {end, std::errc{}};
}

}  // namespace vornik_web
