#include "playback/ios/format_number.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace vornik::playback::ios {

std::string FormatNumber(float value) {
    // to_chars in general form with a precision follows the rules of %g in the "C" locale: the
    // exponent form below 1E-04 and from 1E+07, trailing zeros removed, at least two exponent
    // digits. Unlike the printf family it never reads the locale.
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::general, 7);
    if (error != std::errc{}) {
        return "0";  // unreachable: 32 characters hold any float at 7 digits
    }
    std::string text(buffer.data(), end);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

}  // namespace vornik::playback::ios
