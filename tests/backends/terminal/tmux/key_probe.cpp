// Opens the terminal backend, shows a blank screen, and writes each input event it hears to
// the file named first (a key as its bytes in hex, a pointer event with its place and
// buttons) until the key "q".
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>

#include "backends/terminal/terminal_backend.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::setlocale(LC_CTYPE, "");
    std::string error;
    std::unique_ptr<sm::Backend> terminal = sm::openTerminalBackend(error);
    if (!terminal) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) return 1;
    auto frame = std::make_unique<sm::Frame>();
    frame->cells[0] = sm::TextCell{'>', 7, true};
    terminal->present(*frame);
    sm::InputEvent event;
    for (;;) {
        if (!terminal->wait(event, std::nullopt)) continue;
        switch (event.kind) {
            case sm::InputEvent::Kind::Key:
                for (const char c : event.key)
                    std::fprintf(out, "%02x", static_cast<unsigned char>(c));
                std::fprintf(out, "\n");
                break;
            case sm::InputEvent::Kind::PointerMove:
                std::fprintf(out, "move %d %d\n", event.x, event.y);
                break;
            case sm::InputEvent::Kind::Buttons:
                std::fprintf(out, "buttons %d\n", event.buttons);
                break;
            case sm::InputEvent::Kind::Close:
                std::fprintf(out, "close\n");
                break;
        }
        std::fflush(out);
        if (event.kind == sm::InputEvent::Kind::Close) break;
        if (event.kind == sm::InputEvent::Kind::Key && event.key == "q") break;
    }
    std::fclose(out);
    return 0;
}
