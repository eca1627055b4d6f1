// A small JSON reader for tests.
#include "support/json_reader.h"

#include <charconv>
#include <stdexcept>

namespace sm::testing {

namespace {

// Reads JSON text in one pass by recursive descent, with a view of the text and a position that
// only moves forward. document() reads one value through next(), which calls itself for the
// members of objects and arrays, and then insists that only blanks remain. The small helpers
// either step over what they match or leave it in place, so the callers can try one form after
// another. The first error throws with the position reached, and no partial value is returned.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    JsonValue document() {
        JsonValue value = next();
        blanks();
        if (at_ != text_.size()) fault("text after the document");
        return value;
    }

  private:
    [[noreturn]] void fault(const std::string& what) const {
        throw std::runtime_error("not JSON at " + std::to_string(at_) + ": " + what);
    }

    void blanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' ||
                                      text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }

    // Skips blanks even when the character doesn't match, which is harmless since blanks mean
    // nothing between tokens.
    bool take(char ch) {
        blanks();
        if (at_ < text_.size() && text_[at_] == ch) {
            ++at_;
            return true;
        }
        return false;
    }

    void expect(char ch) {
        if (!take(ch)) fault(std::string("expected ") + ch);
    }

    // Doesn't look at what follows the word: in "trueish" the "true" is taken, and the caller then
    // faults on the "ish" that is left.
    bool word(std::string_view name) {
        if (text_.substr(at_, name.size()) != name) return false;
        at_ += name.size();
        return true;
    }

    std::string string() {
        expect('"');
        std::string out;
        // Stops at a bare quote only. An escaped quote is stepped over together with its
        // backslash, so it can't end the string.
        while (at_ < text_.size() && text_[at_] != '"') {
            char ch = text_[at_++];
            // Without the cast, bytes of 0x80 and above would be negative where char is signed,
            // and UTF-8 text would be refused as control characters.
            if (static_cast<unsigned char>(ch) < 0x20) fault("a control character in a string");
            if (ch == '\\') {
                if (at_ >= text_.size()) fault("a string cut short");
                const char escape = text_[at_++];
                switch (escape) {
                    case 'n':
                        ch = '\n';
                        break;
                    case 't':
                        ch = '\t';
                        break;
                    case 'r':
                        ch = '\r';
                        break;
                    case 'b':
                        ch = '\b';
                        break;
                    case 'f':
                        ch = '\f';
                        break;
                    case 'u': {
                        unsigned code = 0;
                        // Near the end of the text this holds fewer than four characters, and the
                        // check on the end pointer then fails. For example, 0041 gives 0x41, the
                        // letter A, while 00e9 is refused because it is above 0x7f and would not
                        // fit in one byte of UTF-8.
                        const auto hex = text_.substr(at_, 4);
                        const auto [end, problem] =
                            std::from_chars(hex.data(), hex.data() + hex.size(), code, 16);
                        if (problem != std::errc{} || end != hex.data() + 4 || code > 0x7f)
                            fault("an escape this reader does not take");
                        at_ += 4;
                        ch = static_cast<char>(code);
                        break;
                    }
                    case '"':
                    case '\\':
                    case '/':
                        ch = escape;
                        break;
                    default:
                        fault("a bad escape");
                }
            }
            out += ch;
        }
        expect('"');
        return out;
    }

    JsonValue next() {
        blanks();
        if (at_ >= text_.size()) fault("the document ends early");
        JsonValue value;
        const char ch = text_[at_];
        if (ch == '{') {
            ++at_;
            value.type = JsonValue::Type::Object;
            // Only an empty object may close here. After a comma another key is required, so a
            // trailing comma faults.
            if (take('}')) return value;
            do {
                blanks();
                std::string key = string();
                expect(':');
                // Keys and items are filled in step: the key at index i belongs to the item at
                // index i, which is what the lookup by name relies on.
                value.keys.push_back(std::move(key));
                value.items.push_back(next());
            } while (take(','));
            expect('}');
        } else if (ch == '[') {
            ++at_;
            value.type = JsonValue::Type::Array;
            if (take(']')) return value;
            do
                value.items.push_back(next());
            while (take(','));
            expect(']');
        } else if (ch == '"') {
            value.type = JsonValue::Type::String;
            value.text = string();
        } else if (word("true")) {
            value.type = JsonValue::Type::Boolean;
            value.boolean = true;
        } else if (word("false")) {
            value.type = JsonValue::Type::Boolean;
        } else if (word("null")) {
            value.type = JsonValue::Type::Null;
        } else {
            // JSON's number grammar is narrower than from_chars': no leading '+', no point
            // without digits on both sides, no leading zeros.
            const std::size_t start = at_;
            if (at_ < text_.size() && text_[at_] == '-') ++at_;
            // Steps over a run of digits and returns how many there were, so that each caller can
            // refuse an empty run.
            const auto digits = [&] {
                const std::size_t first = at_;
                while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
                    ++at_;
                return at_ - first;
            };
            const std::size_t wholeStart = at_;
            const std::size_t whole = digits();
            // A single 0 may stand before a point, as in 0.5, but 01 is refused. Any character
            // that starts no JSON value also ends up here with no digits, such as the ] after a
            // trailing comma in an array.
            if (whole == 0 || (whole > 1 && text_[wholeStart] == '0')) fault("a bad number");
            if (at_ < text_.size() && text_[at_] == '.') {
                ++at_;
                if (digits() == 0) fault("a bad number");
            }
            if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
                ++at_;
                if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
                if (digits() == 0) fault("a bad number");
            }
            value.type = JsonValue::Type::Number;
            // Converted only once the whole extent is checked: for -12.5e3 the position has moved
            // 7 characters past the start, and exactly those are handed over.
            std::from_chars(text_.data() + start, text_.data() + at_, value.number);
        }
        return value;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

// A value that isn't an object and a key that isn't there throw the same error. If a key occurs
// twice, the first one is found.
const JsonValue& JsonValue::operator[](std::string_view key) const {
    if (type == Type::Object) {
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key) return items[i];
    }
    throw std::runtime_error("no member " + std::string(key));
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
    if (type != Type::Array) throw std::runtime_error("not an array");
    // An index past the end throws std::out_of_range, which is not a std::runtime_error like this
    // reader's other errors.
    return items.at(index);
}

// A Reader serves for one document, since its position is never set back.
JsonValue readJson(std::string_view text) {
    return Reader(text).document();
}

}  // namespace sm::testing
