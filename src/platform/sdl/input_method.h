// The input method that composes dead keys, opened once the window shows its first frame.
#pragma once

#include <SDL.h>

#include <string>

namespace sm {

// Opening an input method reads the locale's whole Compose table, which takes longer than
// all the rest of the start-up. SDL would open it before it makes any window; so SDL starts
// without one, and this one is opened on SDL's own X connection once the first frame shows.
// Keys typed before then are read as SDL reads them without an input method: nothing is
// lost, only a dead key does not compose yet.
//
// Once open, the X events SDL reads pass the input method's filter (SDL filters every event),
// which swallows dead keys; a finished composition comes back as a key press of key code 0,
// whose text `typedText` gives, as does the text of a key that SDL's own reading (Latin-1
// only) leaves without one.
class InputMethod {
  public:
    InputMethod() = default;
    ~InputMethod();
    InputMethod(const InputMethod&) = delete;
    InputMethod& operator=(const InputMethod&) = delete;

    // Opens the local input method for the window; without an X window it does nothing.
    void open(SDL_Window* window);
    // Closes it again; call before the window and SDL end, while the X connection is open.
    void close();
    bool isOpen() const { return context_ != nullptr; }

    // The UTF-8 text of an X event that SDL passed on as SDL_SYSWMEVENT, when it is a key press
    // whose text only the input method gives: a composed character, or a character beyond
    // Latin-1 (an unmodified key of a Greek layout). Empty otherwise.
    std::string typedText(const SDL_SysWMmsg& message);

  private:
    void* method_ = nullptr;   // XIM
    void* context_ = nullptr;  // XIC
};

}  // namespace sm
