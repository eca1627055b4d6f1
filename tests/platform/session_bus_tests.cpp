// Tests of when SDL is kept off the session bus: only where libdbus would autolaunch one.
#include "platform/sdl/session_bus.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/replay_run.h"

namespace sm {
namespace {

// A listening socket at FOLDER/bus, as a user bus daemon leaves it.
class BusSocket {
  public:
    // A constructor cannot use gtest's fatal assertions, so a failed step only leaves bound_
    // false, and the test must check bound() before relying on the socket.
    explicit BusSocket(const std::filesystem::path& folder) {
        const std::string path = (folder / "bus").string();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copying one byte less than the array holds keeps the last zero of the cleared address as
        // terminator; a longer path would be cut short and bind elsewhere.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // The order matters: bind needs a valid descriptor and listen a bound one, and the first
        // failure skips the rest.
        bound_ = fd_ >= 0 &&
                 ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(fd_, 1) == 0;
    }
    ~BusSocket() {
        // Closing the descriptor ends the listening but leaves the socket's file in the folder.
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    BusSocket(const BusSocket&) = delete;
    BusSocket& operator=(const BusSocket&) = delete;
    bool bound() const { return bound_; }

  private:
    int fd_ = -1;
    bool bound_ = false;
};

TEST(SessionBus, isHiddenFromSdlOnlyWhereAutolaunchAloneWouldFindOne) {
    const auto withSocket = testing::scratchFolder("bus-socket");
    // Held by name until the test ends, so that the socket is still listening while the cases run.
    const BusSocket socket(withSocket);
    ASSERT_TRUE(socket.bound());
    const auto withFile = testing::scratchFolder("bus-file");
    // The temporary stream closes at the end of this statement, so the file is complete before any
    // case looks at it.
    std::ofstream(withFile / "bus") << "not a socket";
    const auto empty = testing::scratchFolder("bus-none");

    struct Case {
        const char* what;
        // Null means no address is given, which differs from an empty one: with no runtime folder,
        // null expects hidden and "" does not.
        const char* address;
        std::string runtimeDir;
        bool hidden;
    };
    const Case cases[] = {
        {"an address given", "unix:path=/run/user/1000/bus", "", false},
        {"an address given, even an empty one", "", "", false},
        {"an address and a user bus", "unix:abstract=/tmp/dbus-x", withSocket.string(), false},
        {"the user bus alone", nullptr, withSocket.string(), false},
        {"neither: no runtime folder", nullptr, "", true},
        {"neither: a runtime folder without a bus", nullptr, empty.string(), true},
        {"neither: a plain file where the socket would be", nullptr, withFile.string(), true},
        {"neither: a runtime folder that does not exist", nullptr, (empty / "gone").string(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty runtimeDir in the table stands for none and is passed as null; otherwise the
        // pointer borrows from the row's string, which outlives the call.
        const char* runtimeDir = c.runtimeDir.empty() ? nullptr : c.runtimeDir.c_str();
        EXPECT_EQ(onlyAutolaunchFindsSessionBus(c.address, runtimeDir), c.hidden);
    }
}

}  // namespace
}  // namespace sm
