// The terminal's restore on every way out.
#include "backends/terminal/terminal_restore.h"

#include <curses.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

namespace sm {

namespace {

// Read by a signal handler, so plain data set before the handlers are installed.
bool armed = false;
std::string offReset;
std::string fatalReset;
termios savedModes{};
bool haveModes = false;
int heldError = -1;     // the real standard error while a file stands in for it
int errorStandIn = -1;  // that file
std::terminate_handler previousTerminate = nullptr;

constexpr std::array<int, 5> kFatalSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// The held messages go to the real standard error, which takes its place again.
void releaseStandardError() {
    if (heldError < 0) return;
    std::fflush(stderr);
    dup2(heldError, STDERR_FILENO);
    close(heldError);
    heldError = -1;
    if (lseek(errorStandIn, 0, SEEK_SET) == 0) {
        std::array<char, 4096> buffer{};
        for (;;) {
            const ssize_t n = read(errorStandIn, buffer.data(), buffer.size());
            if (n <= 0) break;
            writeAll(STDERR_FILENO, buffer.data(), static_cast<std::size_t>(n));
        }
    }
    close(errorStandIn);
    errorStandIn = -1;
}

// Only what a signal handler may do: write the bytes, set the modes back, and end as the
// signal would have.
void onFatalSignal(int signal) {
    if (armed) {
        armed = false;
        writeAll(STDOUT_FILENO, fatalReset.data(), fatalReset.size());
        if (haveModes) tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedModes);
    }
    ::signal(signal, SIG_DFL);
    raise(signal);
}

void onTerminate() {
    restoreTerminal();
    if (previousTerminate != nullptr) previousTerminate();
    std::abort();
}

void holdStandardError() {
    if (isatty(STDERR_FILENO) != 1) return;
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return;
    errorStandIn = dup(fileno(file));
    std::fclose(file);
    heldError = dup(STDERR_FILENO);
    if (errorStandIn < 0 || heldError < 0 || dup2(errorStandIn, STDERR_FILENO) < 0) {
        if (heldError >= 0) close(heldError);
        if (errorStandIn >= 0) close(errorStandIn);
        heldError = errorStandIn = -1;
    }
}

}  // namespace

void armTerminalRestore(std::string offBytes, std::string fatalBytes) {
    offReset = std::move(offBytes);
    fatalReset = std::move(fatalBytes);
    haveModes = false;
    static bool installed = false;
    if (!installed) {
        installed = true;
        std::atexit(restoreTerminal);
        previousTerminate = std::set_terminate(onTerminate);
        for (const int signal : kFatalSignals) {
            struct sigaction action {};
            action.sa_handler = onFatalSignal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = static_cast<int>(SA_RESETHAND);
            sigaction(signal, &action, nullptr);
        }
    }
    // The modes to come back to are the ones from before curses, which it saved as the
    // shell's; a second fetch here would give curses' own.
    def_prog_mode();
    reset_shell_mode();
    haveModes = tcgetattr(STDIN_FILENO, &savedModes) == 0;
    reset_prog_mode();
    holdStandardError();
    armed = true;
}

void restoreTerminal() {
    if (!armed) return;
    armed = false;
    // Curses puts the keypad back in its form when its screen is deleted after the end, unless
    // it was told the screen no longer wants it.
    keypad(stdscr, FALSE);
    endwin();
    writeAll(STDOUT_FILENO, offReset.data(), offReset.size());
    releaseStandardError();
}

}  // namespace sm
