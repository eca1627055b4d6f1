// The runner's editor: its setting read into words without a shell, the line it is sent to,
// and which editor is chosen.
#include "edit/editor_command.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace sm {
namespace {

using Words = std::vector<std::string>;

// Quotes and backslashes group characters as in a shell, so '' still gives an empty word, while ;
// $ ` ~ and * stay ordinary characters.
TEST(EditorCommand, aSettingIsReadIntoWordsAsAShellWouldWithoutRunningAnything) {
    const struct {
        const char* setting;
        // No value means the setting cannot be split: a quote left open, or a backslash with
        // nothing after it.
        std::optional<Words> words;
    } cases[] = {
        {"vim", Words{"vim"}},
        {"  code   --wait ", Words{"code", "--wait"}},
        {"'/opt/My Editor/ed' -w", Words{"/opt/My Editor/ed", "-w"}},
        {"\"/opt/My \\\"Editor\\\"/ed\"", Words{"/opt/My \"Editor\"/ed"}},
        {"my\\ editor\t-n", Words{"my editor", "-n"}},
        {"emacs -nw ''", Words{"emacs", "-nw", ""}},
        // Nothing else means anything to it: no command is run, nothing is expanded.
        {"vi; rm -rf ~ $HOME `id` *", Words{"vi;", "rm", "-rf", "~", "$HOME", "`id`", "*"}},
        {"vi 'open", std::nullopt},
        {"vi \"open", std::nullopt},
        {"vi \\", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(editorWords(c.setting), c.words) << c.setting;
}

// The program's name is matched whole and without its folder: /usr/bin/nano gets +7, but gvim-like
// does not, though vim is in it.
TEST(EditorCommand, theLineGoesToTheEditorsThatTakeIt) {
    const struct {
        Words words;
        // 0 stands for no line to go to, so vim is then run without a + word.
        int line;
        Words run;
    } cases[] = {
        {{"vi"}, 7, {"vi", "+7", "/tmp/x/26.DAT"}},
        {{"/usr/bin/nano"}, 7, {"/usr/bin/nano", "+7", "/tmp/x/26.DAT"}},
        {{"emacs", "-nw"}, 2, {"emacs", "-nw", "+2", "/tmp/x/26.DAT"}},
        {{"editor"}, 1, {"editor", "+1", "/tmp/x/26.DAT"}},
        {{"vim"}, 0, {"vim", "/tmp/x/26.DAT"}},
        {{"code", "--wait"}, 7, {"code", "--wait", "/tmp/x/26.DAT"}},
        {{"gvim-like"}, 7, {"gvim-like", "/tmp/x/26.DAT"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(editorRun(c.words, "/tmp/x/26.DAT", c.line), c.run) << c.words.front();
}

// An empty or blank setting counts as unset. With neither set, editor is preferred to nano and
// nano to vi, whatever the order of the installed list.
TEST(EditorCommand, visualThenEditorThenTheFirstEditorFound) {
    const struct {
        std::map<std::string, std::string> environment;
        std::vector<std::string> installed;
        // No value when no fallback is found (emacs is not one), or when a setting has an open
        // quote: that is refused even with vi installed.
        std::optional<Words> chosen;
    } cases[] = {
        {{{"VISUAL", "code --wait"}, {"EDITOR", "vi"}}, {}, Words{"code", "--wait"}},
        {{{"VISUAL", ""}, {"EDITOR", "nano -w"}}, {}, Words{"nano", "-w"}},
        {{{"VISUAL", "   "}}, {"vi"}, Words{"vi"}},
        {{}, {"vi", "nano"}, Words{"nano"}},
        {{}, {"vi", "nano", "editor"}, Words{"editor"}},
        {{}, {"emacs"}, std::nullopt},
        {{{"EDITOR", "vi 'x"}}, {"vi"}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto chosen = chooseEditor(
            [&](const char* name) -> const char* {
                // As getenv does, this gives null for an unset name; the pointer is into the
                // case's own map, which outlives the call.
                const auto found = c.environment.find(name);
                return found == c.environment.end() ? nullptr : found->second.c_str();
            },
            [&](const std::string& program) {
                return std::find(c.installed.begin(), c.installed.end(), program) !=
                       c.installed.end();
            },
            error);
        EXPECT_EQ(chosen, c.chosen);
        // A message is given exactly when no editor is chosen.
        EXPECT_EQ(error.empty(), chosen.has_value()) << error;
    }
}

}  // namespace
}  // namespace sm
