// The terminal backend: frames as text cells through curses, keys and xterm mouse reports as
// input, and waits that block in poll(2) on the terminal and the signals.
#include "backends/terminal/terminal_backend.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "backends/terminal/curses_keys.h"
#include "backends/terminal/sgr_mouse.h"
#include "backends/terminal/terminal_bars.h"
#include "backends/terminal/terminal_cell.h"
#include "backends/terminal/terminal_colours.h"
#include "backends/terminal/terminal_description.h"
#include "backends/terminal/terminal_restore.h"
#include "backends/terminal/terminal_rows.h"
#include "backends/terminal/terminal_size.h"
#include "backends/terminal/typed_bytes.h"
#include "base/cp437.h"
#include "screen/key_modifiers.h"
#include "screen/palette.h"
#include "screen/pc_keys.h"
#include "screen/text_cursor.h"

namespace sm {

namespace {

// Any motion reported (1003), in the SGR form (1006) that has no limit on the cell's place.
constexpr const char* kMouseOn = "\033[?1003h\033[?1006h";
constexpr const char* kMouseOff = "\033[?1006l\033[?1003l";
// An Escape alone is told from the start of a key's sequence by the time to the next byte.
constexpr int kEscapeDelayMs = 25;
// How long the rest of a sequence cut in two may take.
constexpr int kSequenceRestMs = 50;
// Longer than any mouse report or key sequence a terminal sends.
constexpr std::size_t kLongestSequence = 32;

// How the canvas's colours reach the terminal, best first.
enum class Colours { Direct, Cube, Sixteen, Eight, None };

sigset_t watchedSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP})
        sigaddset(&set, signal);
    return set;
}

bool hasCapability(const char* name) {
    // tigetstr gives (char*)-1 for a name that is not a string capability.
    const char* value = tigetstr(name);
    const auto address = reinterpret_cast<std::uintptr_t>(value);
    return value != nullptr && address != UINTPTR_MAX && value[0] != '\0';
}

// tmux erases in the background colour (the rest of a line as a count of cells), though its
// own descriptions leave the flag out; GNU screen, whose names tmux may also go by, does so
// only when told to, so only tmux's names count.
bool erasesInBackgroundColour(const char* term) {
    return term != nullptr && std::strncmp(term, "tmux", 4) == 0;
}

std::string capability(const char* name) {
    return hasCapability(name) ? std::string(tigetstr(name)) : std::string{};
}

class TerminalBackend final : public Backend {
  public:
    TerminalBackend(SCREEN* screen, int signalFd) : screen_(screen), signalFd_(signalFd) {
        const char* codeset = nl_langinfo(CODESET);
        // The Linux console's usual fonts hold neither braille nor most box drawing.
        const char* term = std::getenv("TERM");
        const bool console = term != nullptr && std::strncmp(term, "linux", 5) == 0;
        const bool utf8Locale = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
        utf8_ = utf8Locale && !console;
        typed_ = TypedBytes(utf8Locale, highBytes());
        cbreak();
        noecho();
        nonl();
        intrflush(stdscr, FALSE);
        keypad(stdscr, TRUE);
        nodelay(stdscr, TRUE);
        set_escdelay(kEscapeDelayMs);
        // Mouse reports are read here, not by curses.
        keyok(KEY_MOUSE, FALSE);
        curs_set(0);
        // Curses switches the keys to the keypad's form only at the first read; keys typed
        // before it would come in the other. Curses' own end does not switch them back.
        keypadOn_ = capability("smkx");
        keypadOff_ = capability("rmkx");
        // Written straight to the terminal: putp would leave it in the C library's buffer,
        // which only the exit empties, after everything has been given back.
        writeOut(keypadOn_.c_str());
        chooseColours();
        chooseRowWriting();
        // Terminals that report the mouse name its report in their description; the Linux
        // console names one but sends no motion in the SGR form.
        hasPointer_ = hasCapability("kmous") && !console;
        const std::string off = (hasPointer_ ? kMouseOff : "") + keypadOff_;
        armTerminalRestore(off, off + capability("op") + capability("sgr0") + capability("cnorm") +
                                    capability("rmcup"));
        if (hasPointer_) {
            refresh();
            writeOut(kMouseOn);
        }
        takeSize();
        if (small_) showRequest();
    }

    ~TerminalBackend() override {
        restoreTerminal();
        delscreen(screen_);
        close(signalFd_);
    }

    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    bool supports(DisplayMode mode) const override {
        return mode != DisplayMode::Color || colours_ != Colours::None;
    }
    bool hasPointer() const override { return hasPointer_; }

    void present(const Frame& frame) override {
        if (!frame_) frame_ = std::make_unique<Frame>();
        *frame_ = frame;
        alignBarsToCells(*frame_);
        draw(false);
    }

    bool poll(InputEvent& event) override {
        if (pending_.empty()) readWaiting(0);
        return pending_.take(event);
    }

    bool holdsEvents() const override { return !pending_.empty(); }

    bool wait(InputEvent& event, std::optional<uint64_t> deadlineMs) override {
        for (;;) {
            if (pending_.take(event)) return true;
            const uint64_t now = nowMs();
            if (deadlineMs && now >= *deadlineMs) return false;
            int timeoutMs = -1;
            if (deadlineMs)
                timeoutMs = static_cast<int>(std::min<uint64_t>(*deadlineMs - now, INT_MAX));
            readWaiting(timeoutMs);
        }
    }

    uint64_t nowMs() override {
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
    }

  private:
    static void writeOut(const char* text) {
        std::size_t size = std::strlen(text);
        while (size > 0) {
            const ssize_t n = write(STDOUT_FILENO, text, size);
            if (n <= 0) return;
            text += n;
            size -= static_cast<std::size_t>(n);
        }
    }

    void chooseColours() {
        colours_ = Colours::None;
        if (!has_colors() || start_color() == ERR) return;
        // Curses' own blank (pair 0) in the terminal's default colours, which every terminal
        // erases in: curses' first clear is then one erase of the screen, not a screen of
        // blanks. Every cell the program draws has a pair of its own.
        use_default_colors();
        if (COLORS >= 0x1000000 && tigetflag("RGB") > 0) {
            colours_ = Colours::Direct;
        } else if (COLORS >= 256) {
            // The fixed part of 256 colours, even where the terminal says it can change its
            // colours: many that say so under xterm's name ignore the request (tmux among
            // them), and those that honour it show the changed colours in other programs too
            // while this one runs. The cube is within 10 of every level of the palette.
            colours_ = Colours::Cube;
        } else if (COLORS >= 16) {
            colours_ = Colours::Sixteen;
        } else if (COLORS >= 8) {
            colours_ = Colours::Eight;
        }
    }

    // Rows are written here rather than by curses where there are colours: curses sends both
    // colours at every change of either, and blanks in the middle of a row one by one. A
    // terminal that scrolls on its last cell (automatic margins without the delayed wrap)
    // stays with curses, which knows how to fill that cell.
    void chooseRowWriting() {
        const bool scrollsOnLastCell = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
        ownRows_ = colours_ != Colours::None && !scrollsOnLastCell && hasCapability("cup") &&
                   hasCapability("setaf") && hasCapability("setab");
        if (!ownRows_) return;
        const std::string cup = capability("cup");
        const std::string hpa = capability("hpa");
        const std::string cuf = capability("cuf");
        const std::string setaf = capability("setaf");
        const std::string setab = capability("setab");
        // tiparm gives nothing for a code it cannot expand.
        const auto text = [](const char* code) { return std::string(code != nullptr ? code : ""); };
        const auto with = [text](const std::string& code, int value) {
            return text(tiparm(code.c_str(), value));
        };
        codes_.moveTo = [cup, text](int row, int column) {
            return text(tiparm(cup.c_str(), row, column));
        };
        if (!hpa.empty())
            codes_.moveToColumn = [hpa, with](int column) { return with(hpa, column); };
        if (!cuf.empty()) codes_.moveRight = [cuf, with](int count) { return with(cuf, count); };
        codes_.foreground = [setaf, with](int colour) { return with(setaf, colour); };
        codes_.background = [setab, with](int colour) { return with(setab, colour); };
        codes_.bold = capability("bold");
        codes_.normal = capability("sgr0");
        const bool tmux = erasesInBackgroundColour(std::getenv("TERM"));
        if (tigetflag("bce") > 0 || tmux) {
            codes_.eraseLine = capability("el");
            // tmux erases a count of cells too, though its descriptions do not say so.
            std::string ech = capability("ech");
            if (ech.empty() && tmux) ech = "\033[%p1%dX";
            if (!ech.empty())
                codes_.eraseCharacters = [ech, with](int count) { return with(ech, count); };
        }
        codes_.glyph = [](std::string& out, char32_t glyph) {
            char bytes[MB_LEN_MAX];
            std::mbstate_t state{};
            const std::size_t size = std::wcrtomb(bytes, static_cast<wchar_t>(glyph), &state);
            if (size == static_cast<std::size_t>(-1)) {
                out.push_back('?');
            } else {
                out.append(bytes, size);
            }
        };
        // A repeat of the character before (REP), where the description names one; only for
        // characters of one byte, as it repeats the byte its code is given.
        if (const std::string rep = capability("rep"); !rep.empty()) {
            codes_.repeat = [rep, text](char32_t glyph, int count) {
                if (glyph < 0x20 || glyph >= 0x7f) return std::string{};
                return text(tiparm(rep.c_str(), static_cast<int>(glyph), count));
            };
        }
        clearScreen_ = capability("clear");
        cursorOn_ = capability("cnorm");
        cursorOff_ = capability("civis");
    }

    ShownCell shownCell(const TerminalCell& cell) const {
        ShownCell shown;
        // A glyph the locale cannot show as one cell would shift the rest of the row.
        shown.glyph = wcwidth(static_cast<wchar_t>(cell.glyph)) == 1 ? cell.glyph : U'?';
        shown.foreground = terminalColour(cell.foreground);
        shown.background = terminalColour(cell.background);
        shown.bold = colours_ == Colours::Eight && eightColour(cell.foreground).bold;
        return shown;
    }

    // The cursor shown or hidden by its own codes, as curses' record of it is not kept here.
    void showCursor(std::string& out, bool on) {
        if (cursorKnown_ && cursorShown_ == on) return;
        out += on ? cursorOn_ : cursorOff_;
        cursorShown_ = on;
        cursorKnown_ = true;
    }

    void drawOwnRows(bool whole) {
        std::array<ShownCell, std::size_t{kTextRows} * kTextColumns> now{};
        for (int row = 1; row <= kTextRows; ++row) {
            for (int column = 1; column <= kTextColumns; ++column) {
                now[static_cast<std::size_t>((row - 1) * kTextColumns + column - 1)] = shownCell(
                    terminalCell(*frame_, row, column, utf8_, colours_ != Colours::Eight));
            }
        }
        std::string out;
        if (whole || !shownValid_) clearFor(now, out);
        const bool edge = origin_.column + kTextColumns == columns_;
        for (int row = 0; row < kTextRows; ++row) {
            const auto first = static_cast<std::size_t>(row) * kTextColumns;
            const std::span<ShownCell> was(rowsShown_.data() + first, kTextColumns);
            const std::span<const ShownCell> wanted(now.data() + first, kTextColumns);
            writeRow(out, origin_.row + row, origin_.column, was, wanted, edge, codes_, pen_);
            std::copy(wanted.begin(), wanted.end(), was.begin());
        }
        if (const auto cursor = shownCursorCell(*frame_)) {
            const int y = origin_.row + cursor->row - 1;
            const int x = origin_.column + cursor->column - 1;
            if (pen_.row != y || pen_.column != x) {
                out += codes_.moveTo(y, x);
                pen_.row = y;
                pen_.column = x;
            }
            showCursor(out, true);
        } else {
            showCursor(out, false);
        }
        writeOut(out.c_str());
    }

    // Curses clears the screen in the default colours (one erase) and so knows nothing of what
    // is on it but that; from here the cursor is at a place not known, and the colours are set
    // to the default once, whatever curses left. Where the terminal erases in the background
    // colour, the screen is then cleared again in the background most of `now`'s blanks show,
    // so that only what stands on it is written.
    void clearFor(const std::array<ShownCell, std::size_t{kTextRows} * kTextColumns>& now,
                  std::string& out) {
        erase();
        clearok(curscr, TRUE);
        refresh();
        out += codes_.normal;
        pen_ = Pen{};
        cursorKnown_ = false;
        rowsShown_.fill(ShownCell{});
        shownValid_ = true;
        if (clearScreen_.empty() || codes_.eraseLine.empty()) return;
        // Where the grid fills the terminal: else the clear would colour the margins too.
        if (origin_.column != 0 || origin_.row != 0 || columns_ != kTextColumns ||
            rows_ != kTextRows)
            return;
        std::map<int, int> blanks;
        for (const ShownCell& cell : now) {
            if (cell.glyph == U' ') ++blanks[cell.background];
        }
        const auto most = std::max_element(blanks.begin(), blanks.end(),
                                           [](auto& a, auto& b) { return a.second < b.second; });
        if (most == blanks.end() || most->first < 0) return;
        out += codes_.background(most->first);
        out += clearScreen_;
        pen_.background = most->first;
        pen_.row = 0;
        pen_.column = 0;
        rowsShown_.fill(ShownCell{U' ', -1, most->first});
    }

    int terminalColour(uint8_t colour) const {
        const Rgb rgb = kPalette[colour & 15u];
        switch (colours_) {
            case Colours::Direct:
                return (rgb.r << 16) | (rgb.g << 8) | rgb.b;
            case Colours::Cube:
                return nearestOf256(rgb);
            case Colours::Sixteen:
                return sixteenColour(colour);
            case Colours::Eight:
                return eightColour(colour).number;
            case Colours::None:
                break;
        }
        return 0;
    }

    // The colour pair of two terminal colours, made when first needed.
    int pairOf(int foreground, int background) {
        const auto key = (static_cast<uint64_t>(static_cast<uint32_t>(foreground)) << 32) |
                         static_cast<uint32_t>(background);
        const auto found = pairs_.find(key);
        if (found != pairs_.end()) return found->second;
        int pair = 0;
        if (nextPair_ < COLOR_PAIRS) {
            pair = nextPair_++;
            init_extended_pair(pair, foreground, background);
        }
        pairs_.emplace(key, pair);
        return pair;
    }

    void putCell(int row, int column, const TerminalCell& cell) {
        wchar_t glyph[2] = {static_cast<wchar_t>(cell.glyph), L'\0'};
        // A glyph the locale cannot show as one cell would shift the rest of the row.
        if (wcwidth(glyph[0]) != 1) glyph[0] = L'?';
        attr_t attributes = A_NORMAL;
        int pair = 0;
        if (colours_ == Colours::None) {
            const auto light = [](uint8_t c) {
                const Rgb rgb = kPalette[c & 15u];
                return rgb.r * 3 + rgb.g * 6 + rgb.b;
            };
            // A light background is the terminal's light foreground reversed; one colour
            // from edge to edge (a bar) counts as a background.
            const bool same = cell.foreground == cell.background;
            if (light(cell.background) > light(cell.foreground) ||
                (same && light(cell.background) > light(8))) {
                attributes |= A_REVERSE;
            }
        } else {
            // A blank shows no foreground: keeping the one before spares the terminal a
            // change of colour between every two words.
            int foreground = terminalColour(cell.foreground);
            if (glyph[0] == L' ' && lastForeground_ >= 0) foreground = lastForeground_;
            lastForeground_ = foreground;
            pair = pairOf(foreground, terminalColour(cell.background));
            if (colours_ == Colours::Eight && eightColour(cell.foreground).bold)
                attributes |= A_BOLD;
        }
        cchar_t shown;
        setcchar(&shown, glyph, attributes, 0, &pair);
        mvadd_wch(origin_.row + row - 1, origin_.column + column - 1, &shown);
    }

    void draw(bool whole) {
        if (small_) return;
        if (ownRows_ && frame_) {
            drawOwnRows(whole);
            return;
        }
        if (whole) {
            erase();
            shownValid_ = false;
        }
        if (!frame_) {
            refresh();
            return;
        }
        for (int row = 1; row <= kTextRows; ++row) {
            for (int column = 1; column <= kTextColumns; ++column) {
                const TerminalCell cell =
                    terminalCell(*frame_, row, column, utf8_, colours_ != Colours::Eight);
                TerminalCell& was =
                    shown_[static_cast<std::size_t>((row - 1) * kTextColumns + column - 1)];
                if (shownValid_ && was == cell) continue;
                was = cell;
                putCell(row, column, cell);
            }
        }
        shownValid_ = true;
        if (const auto cursor = shownCursorCell(*frame_)) {
            move(origin_.row + cursor->row - 1, origin_.column + cursor->column - 1);
            curs_set(1);
        } else {
            curs_set(0);
        }
        refresh();
    }

    void showRequest() {
        erase();
        curs_set(0);
        if (ownRows_) {
            // Curses knows nothing of the rows written here: it clears the screen again.
            clearok(curscr, TRUE);
            std::string off;
            showCursor(off, false);
            writeOut(off.c_str());
            shownValid_ = false;
        }
        const std::vector<std::string> lines = sizeRequestLines(columns_, rows_, utf8_);
        for (std::size_t row = 0; row < lines.size() && std::cmp_less(row, rows_); ++row) {
            const auto line = decodeUtf8(lines[row]);
            std::wstring text;
            if (line) {
                for (const char32_t ch : *line)
                    text.push_back(static_cast<wchar_t>(ch));
            }
            mvaddnwstr(static_cast<int>(row), 0, text.c_str(),
                       std::min(static_cast<int>(text.size()), columns_));
        }
        refresh();
    }

    // Curses keeps every cell of the size it is given, several times over; it is given no more
    // than the grid needs to stand centred, so that a huge terminal costs no more memory.
    void takeSize() {
        winsize size{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
            const TerminalSize used = cursesSize(size.ws_col, size.ws_row);
            resizeterm(used.rows, used.columns);
            columns_ = size.ws_col;
            rows_ = size.ws_row;
        } else {
            columns_ = COLS;
            rows_ = LINES;
        }
        small_ = !gridFits(columns_, rows_);
        origin_ = centredOrigin(COLS, LINES);
    }

    void resized() {
        takeSize();
        if (small_) {
            showRequest();
        } else {
            draw(true);
        }
    }

    void pushClose() {
        InputEvent event;
        event.kind = InputEvent::Kind::Close;
        event.x = track_.x;
        event.y = track_.y;
        event.buttons = track_.buttons;
        pending_.push(std::move(event));
    }

    // Waits up to `timeoutMs` (-1: without end) for the terminal or a signal, and takes in
    // all that has come.
    void readWaiting(int timeoutMs) {
        std::array<pollfd, 2> fds{{{signalFd_, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}}};
        // Once input has ended, only a signal can still come.
        const nfds_t count = inputEnded_ ? 1 : 2;
        if (::poll(fds.data(), count, timeoutMs) <= 0) return;
        if ((fds[0].revents & POLLIN) != 0) takeSignals();
        if (count == 2 && fds[1].revents != 0) takeInput();
    }

    void takeSignals() {
        signalfd_siginfo info{};
        while (read(signalFd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
            if (info.ssi_signo == SIGWINCH) {
                resized();
            } else if (info.ssi_signo == SIGTSTP) {
                suspend();
            } else {
                pushClose();
            }
        }
    }

    // Ctrl+Z: the shell's terminal back while the program is stopped, with no mouse reports
    // to type into it, and the screen again once it goes on.
    void suspend() {
        if (hasPointer_) writeOut(kMouseOff);
        endwin();
        writeOut(keypadOff_.c_str());
        kill(getpid(), SIGSTOP);
        cursorKnown_ = false;
        refresh();
        writeOut(keypadOn_.c_str());
        if (hasPointer_) writeOut(kMouseOn);
        resized();
    }

    // What the bytes past 0x7F are in a locale of one byte a character (none in C), for the
    // decoding of typed bytes.
    static TypedBytes::HighBytes highBytes() {
        TypedBytes::HighBytes high{};
        if (MB_CUR_MAX != 1) return high;
        for (std::size_t i = 0; i < high.size(); ++i) {
            const wint_t ch = btowc(static_cast<int>(0x80 + i));
            if (ch != WEOF) high[i] = static_cast<char32_t>(ch);
        }
        return high;
    }

    // Reads what the terminal sent. The terminal said there was something; when curses
    // then finds no byte, the input has ended (hang-up, end of file, an error).
    void takeInput() {
        bool got = false;
        for (;;) {
            std::string key;
            bool keyed = false;
            const auto ch = following(key, &keyed);
            if (ch) {
                character(*ch);
            } else if (keyed) {
                pending_.pushKey(std::move(key));
            } else {
                break;
            }
            got = true;
        }
        if (got) return;
        int waiting = 0;
        if (ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting > 0) return;
        inputEnded_ = true;
        pushClose();
    }

    // The next character already read, without waiting for one (but for the rest of a UTF-8
    // sequence cut in two on its way); a key curses names there comes back as its key text in
    // `key` (empty for one without a name here), with `keyed` set. The bytes are read one by
    // one and decoded here, not by curses: its decoder takes a byte that is not UTF-8 for no
    // input at all, which would end the program, and swallows the bytes behind it.
    std::optional<char32_t> following(std::string& key, bool* keyed = nullptr) {
        bool waited = false;
        for (;;) {
            if (!decoded_.empty()) {
                const char32_t ch = decoded_.front();
                decoded_.pop_front();
                return ch;
            }
            if (keyBehind_) {
                key = std::move(*keyBehind_);
                keyBehind_.reset();
                if (keyed != nullptr) *keyed = true;
                return std::nullopt;
            }
            const int byte = getch();
            if (byte == ERR) {
                if (!typed_.holdsPart()) return std::nullopt;
                // Waited for once: at the end of the input the terminal stays readable.
                if (waited || !restArrives()) typed_.flush(decoded_);
                waited = true;
                continue;
            }
            if (byte >= KEY_MIN) {
                // Behind the bytes of a sequence it broke off, which come first.
                typed_.flush(decoded_);
                keyBehind_ = cursesKeyText(byte);
                continue;
            }
            typed_.take(static_cast<std::uint8_t>(byte), decoded_);
        }
    }

    void character(char32_t ch) {
        if (ch == 0x1b) {
            escape();
            return;
        }
        if (ch == U'\n' || ch == U'\r') {
            pending_.pushKey(keyTextNamed("Enter"));
        } else if (ch == 0x7f || ch == 0x08) {
            pending_.pushKey(keyTextNamed("Backspace"));
        } else if (ch < 0x20) {
            // Ctrl with a letter and Tab: their control code, as the window gives them.
            pending_.pushKey(std::string(1, static_cast<char>(ch)));
        } else if (auto code = unicodeToCp437(ch)) {
            pending_.pushKey(std::string(1, static_cast<char>(*code)));
        }
    }

    // What follows an Escape in the same read: a mouse report, a key sequence curses does not
    // know (dropped), Alt with a key, or nothing: the Escape key itself.
    void escape() {
        std::string behind;
        const auto next = following(behind);
        if (!next) {
            // The Escape alone, or with a key right behind it: both count.
            pending_.pushKey(keyTextNamed("Escape"));
            pending_.pushKey(std::move(behind));
            return;
        }
        if (*next == U'[' || *next == U'O') {
            sequence(*next);
            return;
        }
        if (*next < 0x80) {
            const char typed = static_cast<char>(std::tolower(static_cast<unsigned char>(*next)));
            for (const PcKey& key : pcKeys()) {
                if (key.character != typed || typed == 0) continue;
                // An Escape before a key is how a terminal sends Alt with it.
                if (auto alt = altKeyText(KeyChord::Alt, key.scanCode)) {
                    pending_.pushKey(std::move(*alt));
                    return;
                }
            }
        }
        pending_.pushKey(keyTextNamed("Escape"));
        character(*next);
    }

    static bool restArrives() {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        return ::poll(&in, 1, kSequenceRestMs) > 0 && (in.revents & POLLIN) != 0;
    }

    void sequence(char32_t introducer) {
        std::string body;
        while (body.size() < kLongestSequence) {
            std::string key;
            auto ch = following(key);
            // A report cut in two on its way (over a network) has the rest close behind.
            if (!ch && key.empty() && restArrives()) ch = following(key);
            if (!ch) {
                pending_.pushKey(std::move(key));
                return;
            }
            if (*ch >= 0x80) return;
            body.push_back(static_cast<char>(*ch));
            // SS3 sequences have one letter; CSI ones end with a byte from '@' to '~'.
            if (introducer == U'O') return;
            if (*ch >= 0x40 && *ch <= 0x7e) break;
        }
        // The cursor keys in the form a terminal sends before curses has switched it to the
        // keypad's form, which is the form curses knows.
        if (body.size() == 1) {
            static constexpr std::pair<char, const char*> kCursorKeys[] = {
                {'A', "Up"},   {'B', "Down"}, {'C', "Right"},
                {'D', "Left"}, {'H', "Home"}, {'F', "End"}};
            for (const auto& [final, name] : kCursorKeys) {
                if (body[0] == final) pending_.pushKey(keyTextNamed(name));
            }
            return;
        }
        if (body.size() < 2 || body[0] != '<') return;
        const auto report = parseSgrMouse(std::string_view(body).substr(1));
        if (!report || !hasPointer_) return;
        std::vector<InputEvent> events;
        applySgrMouse(*report, origin_, track_, events);
        for (InputEvent& event : events)
            pending_.push(std::move(event));
    }

    SCREEN* screen_;
    int signalFd_;
    bool utf8_ = false;
    Colours colours_ = Colours::None;
    bool hasPointer_ = false;
    std::string keypadOn_;
    std::string keypadOff_;
    std::map<uint64_t, int> pairs_;
    int nextPair_ = 1;
    int lastForeground_ = -1;
    bool ownRows_ = false;
    TerminalCodes codes_;
    Pen pen_;
    std::string clearScreen_;
    std::string cursorOn_;
    std::string cursorOff_;
    bool cursorShown_ = false;
    bool cursorKnown_ = false;
    std::array<ShownCell, std::size_t{kTextRows} * kTextColumns> rowsShown_{};

    std::unique_ptr<Frame> frame_;  // the last frame presented, drawn again after a resize
    std::array<TerminalCell, std::size_t{kTextRows} * kTextColumns> shown_{};
    bool shownValid_ = false;
    int columns_ = 0;
    int rows_ = 0;
    bool small_ = false;
    GridOrigin origin_;

    PendingEvents pending_;
    PointerTrack track_;
    bool inputEnded_ = false;
    TypedBytes typed_{false};
    std::deque<char32_t> decoded_;          // characters of bytes read, not yet taken
    std::optional<std::string> keyBehind_;  // a key curses named behind them
};

// LINES and COLUMNS set to the size curses is to have while an object of this lives, and set
// back as they were after.
class HeldSize {
  public:
    HeldSize() {
        winsize size{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
            return;
        held_ = true;
        keep("LINES", lines_);
        keep("COLUMNS", columns_);
        const TerminalSize used = cursesSize(size.ws_col, size.ws_row);
        setenv("LINES", std::to_string(used.rows).c_str(), 1);
        setenv("COLUMNS", std::to_string(used.columns).c_str(), 1);
    }
    ~HeldSize() {
        if (!held_) return;
        give("LINES", lines_);
        give("COLUMNS", columns_);
    }
    HeldSize(const HeldSize&) = delete;
    HeldSize& operator=(const HeldSize&) = delete;

  private:
    static void keep(const char* name, std::optional<std::string>& value) {
        if (const char* was = std::getenv(name)) value = was;
    }
    static void give(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    bool held_ = false;
    std::optional<std::string> lines_;
    std::optional<std::string> columns_;
};

}  // namespace

bool terminalAvailable() {
    return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

std::unique_ptr<Backend> openTerminalBackend(std::string& error) {
    if (!terminalAvailable()) {
        error = "stridemonitor: standard input and output are not a terminal";
        return nullptr;
    }
    // The stop signals, the resize and Ctrl+Z come to the wait as data; blocked, they reach no
    // handler, curses' own included. The window's open may have blocked the first four already.
    const sigset_t signals = watchedSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    const int signalFd = signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
    if (signalFd < 0) {
        error =
            std::string("stridemonitor: cannot watch for signals (") + std::strerror(errno) + ")";
        return nullptr;
    }
    const char* term = std::getenv("TERM");
    const std::string refused = std::string("stridemonitor: this terminal (TERM=") +
                                (term != nullptr ? term : "") + ") cannot be used";
    // A terminal that cannot place the cursor (a dumb one) cannot show a screen, though curses
    // would take it: asked of its description first, before anything is sent to it.
    if (!terminalDescribedForScreens()) {
        error = refused;
        close(signalFd);
        return nullptr;
    }
    SCREEN* screen = nullptr;
    {
        // Curses makes its first screens the terminal's size, which it takes from LINES and
        // COLUMNS before the terminal itself: held to what takeSize gives it, for that moment.
        const HeldSize held;
        screen = newterm(nullptr, stdout, stdin);
    }
    if (screen == nullptr) {
        error = refused;
        close(signalFd);
        return nullptr;
    }
    set_term(screen);
    return std::make_unique<TerminalBackend>(screen, signalFd);
}

}  // namespace sm
