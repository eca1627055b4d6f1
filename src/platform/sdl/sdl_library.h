// SDL itself, loaded on a thread of its own while the window's first frame is made.
#pragma once

#include <string>

namespace sm {

// Loading SDL and the fifty libraries it brings (sound, Wayland, the X extensions) takes
// longer than opening a window and showing its first frame over a plain X connection. The
// program is therefore not linked to SDL: it loads it on a thread as it starts, and its calls
// to SDL go through forwarding functions (sdl_forwarding.cpp) that wait for the load.
//
// Starts the load; later calls do nothing.
void startLoadingSdl();

// Waits for the load; false, with a message for the user in `error`, when SDL could not be
// loaded.
bool sdlLoaded(std::string& error);

// The address of one of SDL's functions, once loaded; null when SDL is missing or lacks it.
void* sdlFunction(const char* name);

}  // namespace sm
