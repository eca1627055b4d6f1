// Whether SDL may look for a D-Bus session bus, decided before it starts.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace sm {

// SDL connects to the session bus as it starts (its IBus and Fcitx support and its screen
// saver calls go through it). Without an address in DBUS_SESSION_BUS_ADDRESS, libdbus takes the
// user bus at XDG_RUNTIME_DIR/bus where one listens; failing that it runs `dbus-launch
// --autolaunch`, which finds or starts a bus for the X display: a fork and an exec on every
// start even where dbus-launch is missing, a few milliseconds, and where it is present a
// bus daemon started that outlives the program.
//
// So with neither an address nor a user bus, SDL is given an address of no transport libdbus
// knows, and gives up on the bus at once. What that gives up: an input method server (IBus,
// Fcitx) that runs on a bus only autolaunch could find, which desktops do not do, as they
// put the bus's address in the environment of everything they start. Dead keys compose
// without one (input_method.h). An address in the environment, or the user bus, is used as
// before, and with it IBus and Fcitx.
constexpr const char* kNoSessionBus = "disabled:";

// Whether libdbus would find the user bus: a socket of this user at RUNTIME_DIR/bus.
inline bool userBusListens(const char* runtimeDir) {
    if (runtimeDir == nullptr || *runtimeDir == '\0') return false;
    struct stat status {};
    const std::string path = std::string(runtimeDir) + "/bus";
    return ::stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
           status.st_uid == ::getuid();
}

// Whether SDL is to be given `kNoSessionBus`, from DBUS_SESSION_BUS_ADDRESS and
// XDG_RUNTIME_DIR as the environment holds them (null when unset).
inline bool onlyAutolaunchFindsSessionBus(const char* address, const char* runtimeDir) {
    return address == nullptr && !userBusListens(runtimeDir);
}

}  // namespace sm
