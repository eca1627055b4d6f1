// The runner's editor: which one, how its command is read without a shell, and how it is
// told the line to open at.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sm {

// VISUAL or EDITOR read into words as a runner writes them at a shell prompt, without a shell:
// blanks and tabs part the words; '...' keeps everything up to the next '; "..." keeps all
// but a backslash before " or \, which stands for that character; outside quotes a backslash
// keeps the next character as it is. Nothing else means anything ($, ~, *, ;, | are
// characters like any other), so no text of the setting is run as a command. Nothing for a
// quote left open or a backslash at the end.
std::optional<std::vector<std::string>> editorWords(std::string_view setting);

// Whether the editor named by a program's word (a path or a name) opens a file at a line given
// as +N before it: vi, vim, nvim, nano, emacs and editor (Debian's editor of the system).
bool editorTakesLine(std::string_view program);

// The words to run: the editor's, +N when it takes a line and `line` is above 0, the file.
std::vector<std::string> editorRun(const std::vector<std::string>& words, const std::string& file,
                                   int line);

// The editor to use: VISUAL when set and not empty, else EDITOR, else the first of editor,
// nano and vi that `found` finds (on PATH). `setting` reads the environment. Nothing, with
// `error` saying why, when none is found or a setting cannot be read into words.
std::optional<std::vector<std::string>> chooseEditor(
    const std::function<const char*(const char*)>& setting,
    const std::function<bool(const std::string&)>& found, std::string& error);

// Whether a program of that name is an executable file in a folder of PATH (or at the path it
// names, when it holds a slash).
bool programOnPath(const std::string& program);

// Runs the editor with the terminal the program has, and waits for it. While it runs, the
// signals of the terminal's keys (Ctrl-C, Ctrl-\) are the editor's alone. The exit status;
// 127 with `error` set when it could not be started, 128 + N after signal N.
int runEditor(const std::vector<std::string>& run, std::string& error);

}  // namespace sm
