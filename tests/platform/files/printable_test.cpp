/*
 * Checks that control bytes become visible escapes while ordinary text and UTF-8 pass unchanged:
 * the single byte 0x1B comes out as the four characters \x1b, but both bytes of an accented letter
 * stay.
 */
#include "platform/files/printable.h"

#include <gtest/gtest.h>

namespace vornik::files {
namespace {

TEST(Printable, EscapesControlCharactersAndKeepsTheRest) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"assets/scene.json", "assets/scene.json"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"line\nbreak\ttab\rret", "line\\nbreak\\ttab\\rret"},
        {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
        {"caf\xc3\xa9 \xe2\x9c\x93", "caf\xc3\xa9 \xe2\x9c\x93"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Printable(c.in), c.out);
    }
}

}  // namespace
}  // namespace vornik::files
