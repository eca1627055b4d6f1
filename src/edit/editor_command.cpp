// The editor's command read into words, chosen from the environment, and run without a shell.
#include "edit/editor_command.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

// Turns an editor setting into a list of words and runs them as a child process, with no shell in
// between. chooseEditor reads the setting through editorWords or falls back to a program that its
// caller's search finds; editorRun then adds the line and the file, and runEditor starts the
// result and waits. The functions share no state of their own: words pass from one to the next as
// plain vectors, and failures come back as text in `error`. Only runEditor touches the process
// itself, changing two signal actions and putting them back before it returns.
extern char** environ;

namespace sm {

std::optional<std::vector<std::string>> editorWords(std::string_view setting) {
    std::vector<std::string> words;
    std::string word;
    // Tells an empty word from no word: '' sets it though `word` stays empty, so a quoted empty
    // argument is kept while a run of blanks adds nothing.
    bool inWord = false;
    for (std::size_t i = 0; i < setting.size(); ++i) {
        const char ch = setting[i];
        if (ch == ' ' || ch == '\t') {
            if (inWord) words.push_back(std::move(word));
            // A moved-from string has no promised content, so it is cleared before the next word
            // is gathered.
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (ch == '\'') {
            const std::size_t end = setting.find('\'', i + 1);
            if (end == std::string_view::npos) return std::nullopt;
            word += setting.substr(i + 1, end - i - 1);
            i = end;
        } else if (ch == '"') {
            // Starts past the opening quote and stops on the closing one, which the outer loop
            // then steps over. "a\"b" gives a"b, while "a\b" keeps its backslash, since b is
            // neither a quote nor a backslash.
            for (++i;; ++i) {
                if (i == setting.size()) return std::nullopt;
                if (setting[i] == '"') break;
                if (setting[i] == '\\' && i + 1 < setting.size() &&
                    (setting[i + 1] == '"' || setting[i + 1] == '\\'))
                    ++i;
                word += setting[i];
            }
        } else if (ch == '\\') {
            if (++i == setting.size()) return std::nullopt;
            word += setting[i];
        } else {
            word += ch;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

bool editorTakesLine(std::string_view program) {
    const std::size_t slash = program.rfind('/');
    if (slash != std::string_view::npos) program.remove_prefix(slash + 1);
    // The last part of the path must match in full: /usr/bin/vim counts, vim.tiny does not.
    for (const std::string_view name : {"vi", "vim", "nvim", "nano", "emacs", "editor"}) {
        if (program == name) return true;
    }
    return false;
}

std::vector<std::string> editorRun(const std::vector<std::string>& words, const std::string& file,
                                   int line) {
    std::vector<std::string> run = words;
    if (line > 0 && !words.empty() && editorTakesLine(words.front()))
        run.push_back(std::string(1, '+').append(std::to_string(line)));
    run.push_back(file);
    return run;
}

std::optional<std::vector<std::string>> chooseEditor(
    const std::function<const char*(const char*)>& setting,
    const std::function<bool(const std::string&)>& found, std::string& error) {
    for (const char* name : {"VISUAL", "EDITOR"}) {
        const char* value = setting(name);
        if (value == nullptr || *value == '\0') continue;
        auto words = editorWords(value);
        // An unreadable setting ends the search: a bad VISUAL is reported, not passed over for
        // EDITOR.
        if (!words) {
            error = std::string(name) + " cannot be read as a command: a quote is left open";
            return std::nullopt;
        }
        // A setting of blanks alone gives no words and counts as unset. Past this point the list
        // has a first word, which runEditor needs.
        if (words->empty()) continue;
        return words;
    }
    for (const char* editor : {"editor", "nano", "vi"}) {
        if (found(editor)) return std::vector<std::string>{editor};
    }
    error = "no editor found: set VISUAL or EDITOR, or install nano or vi";
    return std::nullopt;
}

bool programOnPath(const std::string& program) {
    const auto runnable = [](const std::string& path) {
        struct stat info {};
        // Folders often carry the execute permission too, so the regular file test is what keeps
        // them out.
        return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
               ::access(path.c_str(), X_OK) == 0;
    };
    if (program.find('/') != std::string::npos) return runnable(program);
    const char* path = std::getenv("PATH");
    const std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    for (;;) {
        // With no colon left, `colon` is npos and substr cuts the oversized count to the end of
        // the text. "/bin::/opt" gives /bin, the current folder and /opt.
        const std::size_t colon = folders.find(':', start);
        // An empty folder of PATH is the current one.
        const std::string_view named = folders.substr(start, colon - start);
        std::string folder(named.empty() ? std::string_view(".") : named);
        folder += '/';
        folder += program;
        if (runnable(folder)) return true;
        if (colon == std::string_view::npos) return false;
        start = colon + 1;
    }
}

// `run` must hold at least one word, the program. The argument pointers borrow its strings, so it
// has to stay unchanged until the child is started.
int runEditor(const std::vector<std::string>& run, std::string& error) {
    std::vector<char*> argv;
    argv.reserve(run.size() + 1);
    for (const std::string& word : run)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    // Ctrl-C in the editor is the editor's: this program waits on, as a shell waits for the
    // command it runs, and the editor gets the signals' usual meaning back.
    struct sigaction ignore {};
    // Ignored before the child starts, so that no key press in between can end this program while
    // the editor lives on.
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction oldInterrupt {};
    struct sigaction oldQuit {};
    ::sigaction(SIGINT, &ignore, &oldInterrupt);
    ::sigaction(SIGQUIT, &ignore, &oldQuit);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    // This program ignores a size limit's signal to fail the write instead; the editor keeps
    // its own way.
    sigaddset(&defaults, SIGXFSZ);
    // An ignored signal stays ignored across an exec, so without this set the editor would inherit
    // the SIG_IGN from above. The flag on the next line is what makes the spawn apply the set.
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    // The spawn returns its error number instead of setting errno, hence strerror(spawned) below.
    // With no file actions, the child keeps this program's open input and output.
    const int spawned =
        posix_spawnp(&child, argv.front(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    int status = 0;
    if (spawned == 0) {
        // A signal handled here can interrupt the wait; it is taken up again so that the editor is
        // not left running behind.
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    ::sigaction(SIGINT, &oldInterrupt, nullptr);
    ::sigaction(SIGQUIT, &oldQuit, nullptr);
    if (spawned != 0) {
        error = "cannot start the editor " + run.front() + ": " + std::strerror(spawned);
        return 127;
    }
    // An editor ended by SIGTERM (15) gives 143, as a shell would report it.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

}  // namespace sm
