// Scripts of the scripted runner: one action a line, checked whole before anything runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sm::replay {

struct Action {
    enum class Kind { Keys, Move, Buttons, Tap, Close, Shot };
    Kind kind = Kind::Keys;
    std::vector<std::string> keys;  // Keys: key texts queued together
    int x = 0;                      // Move, Tap
    int y = 0;
    int buttons = 0;
    std::string name;  // Shot
    int lineNumber = 0;
};

struct ScriptError {
    int lineNumber;
    std::string message;
};

struct Script {
    std::vector<Action> actions;
    std::optional<ScriptError> error;
};

// Parses a whole script; `click` becomes its three actions (move, press, release), each
// applied on its own, while `tap` stays one action that delivers all three in one batch.
Script parseScript(std::string_view text);

// The key text that a key name stands for ("Enter", "F1", "a"), if it names one.
std::optional<std::string> keyByName(std::string_view name);

}  // namespace sm::replay
