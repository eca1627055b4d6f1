// Parsing runner scripts into actions.
#include "replay/script.h"

#include <charconv>
#include <utility>
#include <variant>

#include "base/cp437.h"
#include "screen/pc_keys.h"

namespace sm::replay {

namespace {

// UTF-8 text to key texts, one per character; fails on a character with no code page 437 code.
std::optional<std::vector<std::string>> keysOfText(std::string_view text) {
    const auto decoded = decodeUtf8(text);
    // Text that cannot be decoded as UTF-8 fails like a character without a key.
    if (!decoded) return std::nullopt;
    std::vector<std::string> keys;
    for (const char32_t ch : *decoded) {
        const auto code = unicodeToCp437(ch);
        // Codes below 32 are refused, so a tab in the text is an error; Enter comes from `line` or
        // `key` instead.
        if (!code || *code < 32) return std::nullopt;
        keys.emplace_back(1, static_cast<char>(*code));
    }
    return keys;
}

std::optional<int> wholeIn(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word must be the number: "12a" stops early and fails, and an empty word fails in
    // from_chars. Both bounds are included.
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// Several blanks in a row give no empty words, and a tab does not separate. The words are views
// into `text`, which has to outlive them.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ')
            ++i;
        if (i > start) result.push_back(text.substr(start, i - start));
    }
    return result;
}

// One line to its actions, or an error message.
std::variant<std::vector<Action>, std::string> parseLine(std::string_view line) {
    const auto space = line.find(' ');
    const std::string_view verb = line.substr(0, space);
    // Just the one space after the verb is dropped, so `type` keeps further blanks as keys: "type
    // a" types a blank and an a. The other verbs use `args`, where extra blanks do not matter.
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    const std::vector<std::string_view> args = words(rest);
    Action action;

    if (verb == "type" || verb == "line") {
        auto keys = keysOfText(rest);
        if (!keys) return std::string("a character that has no key");
        if (verb == "line") keys->push_back("\r");
        action.keys = std::move(*keys);
        return std::vector<Action>{action};
    }
    if (verb == "key") {
        if (args.size() != 1) return std::string("key takes one name");
        if (auto key = keyByName(args[0])) {
            action.keys = {*key};
            return std::vector<Action>{action};
        }
        return std::string("no such key: ") + std::string(args[0]);
    }
    if (verb == "move" || verb == "click" || verb == "tap") {
        if (args.size() != 2) return std::string(verb) + " takes X and Y";
        const auto x = wholeIn(args[0], 0, 639);
        const auto y = wholeIn(args[1], 0, 199);
        if (!x || !y) return std::string("X must be 0 to 639 and Y 0 to 199");
        action.kind = verb == "tap" ? Action::Kind::Tap : Action::Kind::Move;
        action.x = *x;
        action.y = *y;
        if (verb != "click") return std::vector<Action>{action};
        // A click becomes three actions on the same script line: the move, button state 1, then
        // button state 0. `move` and `tap` have returned their single action by now.
        Action press;
        press.kind = Action::Kind::Buttons;
        press.buttons = 1;
        Action release = press;
        release.buttons = 0;
        return std::vector<Action>{action, press, release};
    }
    if (verb == "buttons") {
        const auto buttons = args.size() == 1 ? wholeIn(args[0], 0, 7) : std::nullopt;
        if (!buttons) return std::string("buttons takes a state from 0 to 7");
        action.kind = Action::Kind::Buttons;
        action.buttons = *buttons;
        return std::vector<Action>{action};
    }
    if (verb == "close") {
        if (!args.empty()) return std::string("close takes nothing");
        action.kind = Action::Kind::Close;
        return std::vector<Action>{action};
    }
    if (verb == "shot") {
        if (args.size() != 1) return std::string("shot takes one name");
        const std::string_view name = args[0];
        // The name becomes a file name in the shots folder, so "../x" or "a/b" must not lead out
        // of it. front() has a character to read because words() gives no empty word.
        if (name.find_first_of("/\\") != std::string_view::npos || name.front() == '.') {
            return std::string("a shot name is a plain file name");
        }
        action.kind = Action::Kind::Shot;
        action.name = std::string(name);
        return std::vector<Action>{action};
    }
    return std::string("unknown action: ") + std::string(verb);
}

}  // namespace

// Length is counted in characters after decoding, so "é" is one key although UTF-8 spends two
// bytes on it. A lone blank does not name itself and goes on to the PC key names, as does text
// that keysOfText refuses.
std::optional<std::string> keyByName(std::string_view name) {
    // One character names itself ("A" is a capital A); longer names are the PC keys' own.
    if (auto keys = keysOfText(name); keys && keys->size() == 1 && (*keys)[0][0] != ' ') {
        return (*keys)[0];
    }
    if (const PcKey* key = pcKeyNamed(name)) return keyText(*key);
    return std::nullopt;
}

Script parseScript(std::string_view text) {
    Script script;
    int lineNumber = 0;
    std::size_t start = 0;
    // With <=, a text that ends in a newline gets one more pass over an empty last line, which is
    // skipped; an empty text gives a script with no actions.
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Without this, a file with CR LF line ends would fail at `type`, since a carriage return
        // is below 32, and would carry it into the last word of other lines.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A comment needs its '#' in the first column; after a blank the line is parsed and
        // refused. The blank test comes first, so front() is not called on an empty line.
        if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        auto parsed = parseLine(line);
        if (auto* message = std::get_if<std::string>(&parsed)) {
            // Parsing stops at the first bad line but leaves the earlier actions in the script, so
            // a caller has to look at `error` before playing it.
            script.error = ScriptError{lineNumber, *message};
            return script;
        }
        for (Action& action : std::get<std::vector<Action>>(parsed)) {
            // Lines count from 1 and include blank and comment lines, so the number is the one an
            // editor shows.
            action.lineNumber = lineNumber;
            script.actions.push_back(std::move(action));
        }
        if (end == text.size()) break;
    }
    return script;
}

}  // namespace sm::replay
