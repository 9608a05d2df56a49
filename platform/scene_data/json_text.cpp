/*
 * Turns JSON text into a document, or into an error that leads the reader to a place in the text.
 * Syntax errors keep the parser's own message, while an overflowing number costs a second,
 * event-driven parse that yields a byte offset, which Where turns into a line and column.
 */
#include "platform/scene_data/json_text.h"

namespace vornik::scene_data {
namespace {

using nlohmann::json;

// Line and column (both from 1) of byte `offset` of the text.
std::string Where(std::string_view text, std::size_t offset) {
    // Columns count bytes, so a two-byte UTF-8 character moves the column by two.
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error) {
    try {
        // Throws on failure. The out_of_range handler must stay ahead of the json::exception one,
        // its base class, or it would not be reached.
        return json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::out_of_range& overflow) {
        // 406: a number too large for a double. Parsed again through SAX, whose error handler is
        // given the byte offset just past the number and the number's text.
        struct Finder final : nlohmann::json_sax<json> {
            // Returning true keeps the parse going until it meets the failing number.
            bool null() override { return true; }
            bool boolean(bool) override { return true; }
            bool number_integer(number_integer_t) override { return true; }
            bool number_unsigned(number_unsigned_t) override { return true; }
            bool number_float(number_float_t, const string_t&) override { return true; }
            bool string(string_t&) override { return true; }
            bool binary(binary_t&) override { return true; }
            bool start_object(std::size_t) override { return true; }
            bool key(string_t&) override { return true; }
            bool end_object() override { return true; }
            bool start_array(std::size_t) override { return true; }
            bool end_array() override { return true; }
            bool parse_error(std::size_t position, const std::string& token,
                             const nlohmann::detail::exception&) override {
                offset = position >= token.size() ? position - token.size() : 0;
                return false;
            }
            std::size_t offset = 0;
        } finder;
        // Comments must be ignored here too, or the parse would stop at a comment before the
        // number.
        json::sax_parse(text, &finder, json::input_format_t::json, true, true);
        error = std::string(overflow.what()) + " at " + Where(text, finder.offset);
    } catch (const json::exception& malformed) {
        error = malformed.what();
    }
    return std::nullopt;
}

}  // namespace vornik::scene_data
