/*
 * Reads JSON text into a tree of PatternJson values by recursive descent, in one pass over the
 * bytes. The methods of Reader share a position in the text and a path of the keys and indexes
 * entered so far, and each leaves the position just behind what it has read. Oddities that can be
 * repaired are added as warnings and reading goes on. Anything else throws Stop, which Read turns
 * into a single error with the path, line and column, and no tree is returned.
 */
#include "playback/ios/pattern_json.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <unordered_set>
#include <utility>

namespace vornik::playback::ios {

// Searches from the back so that the last of several equal keys wins: with keys A, B, A, a search
// for A gives items[2]. It relies on keys and items running in parallel. A value without keys
// gives null.
const PatternJson* PatternJson::Find(std::string_view key) const {
    for (std::size_t i = keys.size(); i-- > 0;) {
        if (keys[i] == key) {
            return &items[i];
        }
    }
    return nullptr;
}

std::string_view PatternJson::KindName() const {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Boolean:
            return "a boolean";
        case Kind::Number:
            return "a number";
        case Kind::Text:
            return "a text";
        case Kind::Array:
            return "an array";
        case Kind::Object:
            return "an object";
    }
    return "?";
}

// Follows the escaping of JSON Pointer, so a slash inside a key cannot be taken for a separator:
// "a/b~" becomes "/a~1b~0". Control characters are written visibly as well, a line feed as \x0a,
// which keeps a path on one line of a report.
std::string PointerSegment(std::string_view key) {
    std::string escaped = "/";
    for (const char c : key) {
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            // The cast matters where char is signed: bytes of 0x80 and above would be negative and
            // count as control characters, which would break up UTF-8 keys.
            escaped += "~1";
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            constexpr char kHex[] = "0123456789abcdef";
            escaped += "\\x";
            escaped += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            escaped += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string PointerSegment(std::size_t index) {
    return "/" + std::to_string(index);
}

namespace {

// Thrown inside the reader only; becomes one error problem.
struct Stop {
    std::string what;
};

// Serves one text and one call of Read, since neither the position nor the path is reset. The text
// and the problem list belong to the caller and must outlive the reader.
class Reader {
  public:
    Reader(std::string_view text, ProblemList& problems) : _text(text), _problems(problems) {}

    std::optional<PatternJson> Read() {
        try {
            // A byte order mark, which some editors write, is not part of the document.
            if (_text.starts_with("\xEF\xBB\xBF")) {
                _at = 3;
            }
            SkipSpace();
            if (_at == _text.size()) {
                throw Stop{"the file is empty"};
            }
            PatternJson root = Value(0);
            SkipSpace();
            if (_at != _text.size()) {
                throw Stop{"text after the end of the document"};
            }
            return root;
        } catch (const Stop& stop) {
            // Nothing is popped from the path or moved back when Stop is thrown, so both still
            // tell where reading ended. A bad value in the third entry of "Pattern" is reported
            // under /Pattern/2.
            const auto [line, column] = LineAndColumn();
            _problems.Add({Path(), Severity::Error,
                           "not JSON-like: " + stop.what + " at line " + std::to_string(line) +
                               ", column " + std::to_string(column)});
            return std::nullopt;
        }
    }

  private:
    // Counts from the start of the text, which is affordable because it runs once, on failure.
    // Both numbers start at 1 and the column counts bytes, so a tab is one column and a two-byte
    // character is two.
    std::pair<std::size_t, std::size_t> LineAndColumn() const {
        std::size_t line = 1;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < _at && i < _text.size(); ++i) {
            if (_text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        return {line, _at - lineStart + 1};
    }

    std::string Path() const {
        std::string path;
        for (const std::string& segment : _path) {
            path += segment;
        }
        return path;
    }

    void SkipSpace() {
        while (_at < _text.size() && (_text[_at] == ' ' || _text[_at] == '\t' ||
                                      _text[_at] == '\n' || _text[_at] == '\r')) {
            ++_at;
        }
    }

    bool AtEnd() const { return _at >= _text.size(); }
    // The '\0' returned at the end matches no character the grammar looks for, so callers can test
    // Peek without checking for the end first. A real zero byte looks the same; AtEnd tells them
    // apart.
    char Peek() const { return AtEnd() ? '\0' : _text[_at]; }

    void Expect(char c, const char* what) {
        if (Peek() != c || AtEnd()) {
            throw Stop{std::string("expected ") + what + Found()};
        }
        ++_at;
    }

    // Quotes printable ASCII only. A control character or a single byte of a longer UTF-8
    // character would garble the message, so it is left out.
    std::string Found() const {
        if (AtEnd()) {
            return ", found the end of the file";
        }
        const unsigned char c = static_cast<unsigned char>(_text[_at]);
        if (c < 0x20 || c >= 0x7F) {
            return "";
        }
        return std::string(", found '") + static_cast<char>(c) + "'";
    }

    // Chooses by the first character, so the caller must have skipped the space before it. Only
    // arrays and objects add to the depth: the outermost container is at depth 1, and the numbers
    // in it count for nothing.
    PatternJson Value(int depth) {
        switch (Peek()) {
            case '{':
                return Object(depth + 1);
            case '[':
                return Array(depth + 1);
            case '"': {
                PatternJson value;
                value.kind = PatternJson::Kind::Text;
                value.text = Text();
                return value;
            }
            case 't':
                return Literal("true", PatternJson::Kind::Boolean, true);
            case 'f':
                return Literal("false", PatternJson::Kind::Boolean, false);
            case 'n':
                return Literal("null", PatternJson::Kind::Null, false);
            default:
                if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) {
                    return Number();
                }
                throw Stop{"expected a value" + Found()};
        }
    }

    PatternJson Literal(std::string_view word, PatternJson::Kind kind, bool boolean) {
        // Only the word itself is compared. In "truex" the "true" is accepted and the x is left
        // for the caller, which finds it where a comma, a bracket or the end should be.
        if (_text.substr(_at, word.size()) != word) {
            throw Stop{"expected a value" + Found()};
        }
        _at += word.size();
        PatternJson value;
        value.kind = kind;
        value.boolean = boolean;
        return value;
    }

    // Each level of nesting is a level of recursion here, so this limit keeps a text of nothing
    // but opening brackets from exhausting the stack. A depth equal to the limit still passes.
    void CheckDepth(int depth) const {
        if (depth > PatternJson::VALUE_MaxDepth) {
            throw Stop{"nested deeper than " + std::to_string(PatternJson::VALUE_MaxDepth) +
                       " levels"};
        }
    }

    // After a ",": true when the container ends there (a trailing comma, warned about).
    bool TrailingComma(char close) {
        SkipSpace();
        if (Peek() != close) {
            return false;
        }
        _problems.Add(
            {Path(), Severity::Warning, "trailing comma (JSON has none; Core Haptics ignores it)"});
        return true;
    }

    PatternJson Object(int depth) {
        CheckDepth(depth);
        ++_at;
        PatternJson object;
        object.kind = PatternJson::Kind::Object;
        // Used for the warning alone. A repeated key is stored again with its value, and Find
        // settles which one counts. The set keeps the check from comparing each key with all
        // earlier ones.
        std::unordered_set<std::string> seen;
        SkipSpace();
        if (Peek() == '}') {
            ++_at;
            return object;
        }
        while (true) {
            SkipSpace();
            if (Peek() != '"') {
                throw Stop{"expected a key in double quotes" + Found()};
            }
            std::string key = Text();
            // Pushed before the check for repeats and before the value is read, so that problems
            // in either are reported under this key. It must be popped once the value is complete,
            // or later members would be reported beneath it.
            _path.push_back(PointerSegment(key));
            if (!seen.insert(key).second) {
                _problems.Add(
                    {Path(), Severity::Warning, "repeated key (only the last one is read)"});
            }
            SkipSpace();
            Expect(':', "':' after the key");
            SkipSpace();
            // The key is stored after its value has been read, one push for each list, which keeps
            // the two equally long and in the same order as Find requires.
            object.items.push_back(Value(depth));
            object.keys.push_back(std::move(key));
            _path.pop_back();
            SkipSpace();
            if (Peek() == ',') {
                ++_at;
                if (TrailingComma('}')) {
                    ++_at;
                    return object;
                }
                continue;
            }
            Expect('}', "',' or '}'");
            return object;
        }
    }

    PatternJson Array(int depth) {
        CheckDepth(depth);
        ++_at;
        PatternJson array;
        array.kind = PatternJson::Kind::Array;
        SkipSpace();
        if (Peek() == ']') {
            ++_at;
            return array;
        }
        while (true) {
            SkipSpace();
            // The size before the push is the index of the element about to be read, counted from
            // 0.
            _path.push_back(PointerSegment(array.items.size()));
            array.items.push_back(Value(depth));
            _path.pop_back();
            SkipSpace();
            if (Peek() == ',') {
                ++_at;
                if (TrailingComma(']')) {
                    ++_at;
                    return array;
                }
                continue;
            }
            Expect(']', "',' or ']'");
            return array;
        }
    }

    unsigned Hex4() {
        if (_at + 4 > _text.size()) {
            throw Stop{"an unfinished \\u escape"};
        }
        unsigned value = 0;
        const auto [end, error] =
            std::from_chars(_text.data() + _at, _text.data() + _at + 4, value, 16);
        // from_chars stops at the first character that is no hexadecimal digit and still reports
        // success, so the end is compared as well: "12G4" would otherwise pass as 0x12.
        if (error != std::errc() || end != _text.data() + _at + 4) {
            throw Stop{"a \\u escape without four hexadecimal digits"};
        }
        _at += 4;
        return value;
    }

    // Writes one to four bytes by the size of the code, six bits in each byte after the first:
    // 0x20AC becomes E2 82 AC. The caller has already replaced surrogates, and a joined pair
    // reaches at most 0x10FFFF, so four bytes are enough.
    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    std::string Text() {
        ++_at;  // the opening quote
        std::string text;
        while (true) {
            if (AtEnd()) {
                throw Stop{"a text without its closing quote"};
            }
            const char c = _text[_at];
            if (c == '"') {
                ++_at;
                return text;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                throw Stop{"a control character inside a text"};
            }
            // Bytes above 0x7F are copied as they are; whether they form valid UTF-8 is not
            // checked.
            if (c != '\\') {
                text += c;
                ++_at;
                continue;
            }
            ++_at;
            const char escape = Peek();
            ++_at;
            switch (escape) {
                case '"':
                case '\\':
                case '/':
                    text += escape;
                    break;
                case 'b':
                    text += '\b';
                    break;
                case 'f':
                    text += '\f';
                    break;
                case 'n':
                    text += '\n';
                    break;
                case 'r':
                    text += '\r';
                    break;
                case 't':
                    text += '\t';
                    break;
                case 'u': {
                    unsigned code = Hex4();
                    if (code >= 0xD800 && code < 0xDC00 && _text.substr(_at, 2) == "\\u") {
                        const std::size_t mark = _at;
                        _at += 2;
                        const unsigned low = Hex4();
                        if (low >= 0xDC00 && low < 0xE000) {
                            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                        } else {
                            _at = mark;
                        }
                    }
                    // A lone half of a surrogate pair stands for no character.
                    AppendUtf8(text, code >= 0xD800 && code < 0xE000 ? 0xFFFD : code);
                    break;
                }
                default:
                    // Steps back so that the reported column is that of the character after the
                    // backslash. When the text ends at the backslash, this also undoes the step
                    // past the end.
                    --_at;
                    throw Stop{"an unknown escape in a text"};
            }
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // Walks the JSON grammar first and converts afterwards, because from_chars alone would take
    // forms JSON does not have, such as "1.".
    PatternJson Number() {
        const std::size_t start = _at;
        if (Peek() == '-') {
            ++_at;
        }
        // A leading zero ends the whole part. "012" is read as 0, and the caller then stops at the
        // 1.
        if (Peek() == '0') {
            ++_at;
        } else if (Digit(Peek())) {
            while (Digit(Peek())) {
                ++_at;
            }
        } else {
            throw Stop{"expected a digit" + Found()};
        }
        if (Peek() == '.') {
            ++_at;
            if (!Digit(Peek())) {
                throw Stop{"expected a digit after the decimal point" + Found()};
            }
            while (Digit(Peek())) {
                ++_at;
            }
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++_at;
            if (Peek() == '+' || Peek() == '-') {
                ++_at;
            }
            if (!Digit(Peek())) {
                throw Stop{"expected a digit in the exponent" + Found()};
            }
            while (Digit(Peek())) {
                ++_at;
            }
        }
        PatternJson value;
        value.kind = PatternJson::Kind::Number;
        const std::string_view digits = _text.substr(start, _at - start);
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value.number);
        // from_chars leaves the value untouched when it is out of range and does not say in which
        // direction. The number is kept rather than refused: 1e999 becomes infinity, -1e999 minus
        // infinity and 1e-999 zero.
        if (error == std::errc::result_out_of_range) {
            value.number = Overflows(digits) ? std::numeric_limits<double>::infinity() : 0.0;
            if (digits.front() == '-') {
                value.number = -value.number;
            }
        }
        return value;
    }

    // Whether a number too far from 1 for a double is too large (rather than too small): the
    // power of ten of its first significant digit, with its exponent, is positive.
    static bool Overflows(std::string_view digits) {
        // Whole digits after the first significant one add 1, and zeros between the point and the
        // first significant digit take 1 away. "1234e400" gives 3 + 400, too large; "0.05e-400"
        // gives -1 - 400, too small.
        std::int64_t magnitude = 0;
        bool significant = false;
        bool fraction = false;
        std::size_t i = digits.front() == '-' ? 1 : 0;
        for (; i < digits.size() && digits[i] != 'e' && digits[i] != 'E'; ++i) {
            if (digits[i] == '.') {
                fraction = true;
            } else if (significant) {
                magnitude += fraction ? 0 : 1;
            } else if (digits[i] != '0') {
                significant = true;
            } else if (fraction) {
                --magnitude;
            }
        }
        std::int64_t exponent = 0;
        if (i < digits.size()) {
            ++i;
            const bool negative = i < digits.size() && digits[i] == '-';
            if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) {
                ++i;
            }
            for (; i < digits.size(); ++i) {
                // The cap keeps an exponent of very many digits from overflowing the integer, and
                // it lies far beyond the range of a double, so the sign of the sum is still
                // decided rightly.
                exponent = std::min<std::int64_t>(exponent * 10 + (digits[i] - '0'), 1'000'000'000);
            }
            exponent = negative ? -exponent : exponent;
        }
        return magnitude + exponent > 0;
    }

    std::string_view _text;
    ProblemList& _problems;
    // Byte offset of the next unread character.
    std::size_t _at = 0;
    // One escaped segment, slash included, for each key or index being read; empty at the top
    // level.
    std::vector<std::string> _path;
};

}  // namespace

// Makes a new reader for each call, so nothing carries over between texts. Warnings found before
// an error stay in the list ahead of it.
std::optional<PatternJson> ParsePatternJson(std::string_view text, ProblemList& problems) {
    return Reader(text, problems).Read();
}

}  // namespace vornik::playback::ios
