/* A weston plugin for the window tests: F12 asks the window that has the keyboard to close, as
 * a desktop's close button asks through the compositor (xdg_toplevel.close). Weston's own
 * shells have no such binding. F12 alone, as the modifiers that xdotool holds down reach a
 * nested weston's bindings unreliably; the program has no use for F12. Loaded with
 * weston --modules=PATH. */
#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>
#include <linux/input.h>

static void closeFocusedWindow(struct weston_keyboard* keyboard, const struct timespec* time,
                               uint32_t key, void* data) {
    (void)time;
    (void)key;
    (void)data;
    if (keyboard->focus == NULL) return;
    struct weston_desktop_surface* window = weston_surface_get_desktop_surface(keyboard->focus);
    if (window != NULL) weston_desktop_surface_close(window);
}

/* Weston looks the plugin up by this name. */
// NOLINTNEXTLINE(readability-identifier-naming)
WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]) {
    (void)argc;
    (void)argv;
    weston_compositor_add_key_binding(compositor, KEY_F12, 0, closeFocusedWindow, NULL);
    return 0;
}
