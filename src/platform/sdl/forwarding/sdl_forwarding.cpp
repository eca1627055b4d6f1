// The SDL functions the program calls, each forwarding to SDL as loaded by sdl_library. Only
// the program itself is built with these; the tests and tools link SDL as usual.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>

#include "platform/sdl/sdl_library.h"

namespace {

// Defines SDL's C functions under their own names, so that callers written against SDL.h link
// without the library and reach it only at run time. Each wrapper turns its own name into a
// string, has the address looked up by that string, keeps it in a static of its own and passes its
// arguments and result through unchanged. The type comes from the declaration in SDL.h, so a
// wrapper's signature must match the header. The kept addresses are not looked up again, so the
// library has to stay loaded once a call has been made.
template <typename Function>
Function* loaded(const char* name) {
    void* address = sm::sdlFunction(name);
    if (address == nullptr) {
        // The program asks for SDL only once sdlLoaded said yes; a library without one of
        // these functions is not the SDL 2 it was built for.
        std::fprintf(stderr, "stridemonitor: the window library has no %s\n", name);
        // There is no SDL function to call and no error value that would fit every return type, so
        // the process ends here. Unlike exit, abort runs no destructors or atexit handlers.
        std::abort();
    }
    // The cast is unchecked: the lookup knows only a name, and the type is right because
    // SM_FORWARD takes both from the same token.
    return reinterpret_cast<Function*>(address);
}

}  // namespace

// The function's address is looked up once, on its first call.
#define SM_FORWARD(name, ...)                                      \
    static auto* const function = loaded<decltype(::name)>(#name); \
    return function(__VA_ARGS__)

extern "C" {

// The surface uses the caller's pixels without copying them, so they must outlive it;
// setWindowIcon keeps its vector until after SDL_FreeSurface.
SDL_Surface* SDL_CreateRGBSurfaceWithFormatFrom(void* pixels, int width, int height, int depth,
                                                int pitch, Uint32 format) {
    SM_FORWARD(SDL_CreateRGBSurfaceWithFormatFrom, pixels, width, height, depth, pitch, format);
}
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    SM_FORWARD(SDL_CreateWindow, title, x, y, w, h, flags);
}
// For an X window, data holds the window's id rather than an address, so it must be handed on as
// it is and not read here.
SDL_Window* SDL_CreateWindowFrom(const void* data) {
    SM_FORWARD(SDL_CreateWindowFrom, data);
}
// Returning a call of type void is valid in C++, which lets the same macro serve functions with
// and without a result.
void SDL_DestroyWindow(SDL_Window* window) {
    SM_FORWARD(SDL_DestroyWindow, window);
}
Uint8 SDL_EventState(Uint32 type, int state) {
    SM_FORWARD(SDL_EventState, type, state);
}
int SDL_FillRect(SDL_Surface* surface, const SDL_Rect* rect, Uint32 colour) {
    SM_FORWARD(SDL_FillRect, surface, rect, colour);
}
void SDL_FreeSurface(SDL_Surface* surface) {
    SM_FORWARD(SDL_FreeSurface, surface);
}
// With no arguments, __VA_ARGS__ is empty and the macro's call becomes function().
const char* SDL_GetCurrentVideoDriver(void) {
    SM_FORWARD(SDL_GetCurrentVideoDriver);
}
int SDL_GetDisplayBounds(int displayIndex, SDL_Rect* rect) {
    SM_FORWARD(SDL_GetDisplayBounds, displayIndex, rect);
}
int SDL_GetDisplayUsableBounds(int displayIndex, SDL_Rect* rect) {
    SM_FORWARD(SDL_GetDisplayUsableBounds, displayIndex, rect);
}
// The message is kept inside the loaded SDL, so it has to be asked of the same library whose call
// failed.
const char* SDL_GetError(void) {
    SM_FORWARD(SDL_GetError);
}
Uint64 SDL_GetTicks64(void) {
    SM_FORWARD(SDL_GetTicks64);
}
int SDL_GetWindowDisplayIndex(SDL_Window* window) {
    SM_FORWARD(SDL_GetWindowDisplayIndex, window);
}
Uint32 SDL_GetWindowFlags(SDL_Window* window) {
    SM_FORWARD(SDL_GetWindowFlags, window);
}
void SDL_GetWindowPosition(SDL_Window* window, int* x, int* y) {
    SM_FORWARD(SDL_GetWindowPosition, window, x, y);
}
void SDL_GetWindowSize(SDL_Window* window, int* w, int* h) {
    SM_FORWARD(SDL_GetWindowSize, window, w, h);
}
// The surface belongs to the window and a resize makes it invalid, so callers fetch it again
// rather than free or keep it.
SDL_Surface* SDL_GetWindowSurface(SDL_Window* window) {
    SM_FORWARD(SDL_GetWindowSurface, window);
}
// The caller fills info->version first, with SDL_VERSION; SDL reads it to know the layout of the
// struct it is given.
SDL_bool SDL_GetWindowWMInfo(SDL_Window* window, SDL_SysWMinfo* info) {
    SM_FORWARD(SDL_GetWindowWMInfo, window, info);
}
SDL_bool SDL_HasEvents(Uint32 minType, Uint32 maxType) {
    SM_FORWARD(SDL_HasEvents, minType, maxType);
}
int SDL_Init(Uint32 flags) {
    SM_FORWARD(SDL_Init, flags);
}
int SDL_LockSurface(SDL_Surface* surface) {
    SM_FORWARD(SDL_LockSurface, surface);
}
Uint32 SDL_MapRGB(const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b) {
    SM_FORWARD(SDL_MapRGB, format, r, g, b);
}
int SDL_PeepEvents(SDL_Event* events, int count, SDL_eventaction action, Uint32 minType,
                   Uint32 maxType) {
    SM_FORWARD(SDL_PeepEvents, events, count, action, minType, maxType);
}
void SDL_PumpEvents(void) {
    SM_FORWARD(SDL_PumpEvents);
}
int SDL_PushEvent(SDL_Event* event) {
    SM_FORWARD(SDL_PushEvent, event);
}
void SDL_Quit(void) {
    SM_FORWARD(SDL_Quit);
}
void SDL_RaiseWindow(SDL_Window* window) {
    SM_FORWARD(SDL_RaiseWindow, window);
}
// Several hints are read only as SDL starts, which is why prepareSdl calls this before SDL_Init.
SDL_bool SDL_SetHint(const char* name, const char* value) {
    SM_FORWARD(SDL_SetHint, name, value);
}
int SDL_SetWindowFullscreen(SDL_Window* window, Uint32 flags) {
    SM_FORWARD(SDL_SetWindowFullscreen, window, flags);
}
void SDL_SetWindowIcon(SDL_Window* window, SDL_Surface* icon) {
    SM_FORWARD(SDL_SetWindowIcon, window, icon);
}
void SDL_SetWindowMinimumSize(SDL_Window* window, int w, int h) {
    SM_FORWARD(SDL_SetWindowMinimumSize, window, w, h);
}
void SDL_SetWindowPosition(SDL_Window* window, int x, int y) {
    SM_FORWARD(SDL_SetWindowPosition, window, x, y);
}
void SDL_SetWindowResizable(SDL_Window* window, SDL_bool resizable) {
    SM_FORWARD(SDL_SetWindowResizable, window, resizable);
}
void SDL_SetWindowSize(SDL_Window* window, int w, int h) {
    SM_FORWARD(SDL_SetWindowSize, window, w, h);
}
int SDL_ShowCursor(int toggle) {
    SM_FORWARD(SDL_ShowCursor, toggle);
}
void SDL_StartTextInput(void) {
    SM_FORWARD(SDL_StartTextInput);
}
void SDL_StopTextInput(void) {
    SM_FORWARD(SDL_StopTextInput);
}
void SDL_UnlockSurface(SDL_Surface* surface) {
    SM_FORWARD(SDL_UnlockSurface, surface);
}
int SDL_UpdateWindowSurface(SDL_Window* window) {
    SM_FORWARD(SDL_UpdateWindowSurface, window);
}
// The rectangles are in surface pixels, the units in which paint builds them.
int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    SM_FORWARD(SDL_UpdateWindowSurfaceRects, window, rects, count);
}
int SDL_WaitEvent(SDL_Event* event) {
    SM_FORWARD(SDL_WaitEvent, event);
}
// A result of 0 covers a timeout as well as an error, so block does not take it as a failure when
// a timeout was given.
int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
    SM_FORWARD(SDL_WaitEventTimeout, event, timeout);
}
char* SDL_getenv(const char* name) {
    SM_FORWARD(SDL_getenv, name);
}
int SDL_setenv(const char* name, const char* value, int overwrite) {
    SM_FORWARD(SDL_setenv, name, value, overwrite);
}
int SDL_strcasecmp(const char* first, const char* second) {
    SM_FORWARD(SDL_strcasecmp, first, second);
}

}  // extern "C"
