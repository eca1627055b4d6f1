// Where the data folder is, and making folders.
#include "base/data_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

namespace sm {

namespace {

bool absolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// "/" gives "", to which the caller adds a name.
std::string withoutTrailingSlashes(std::string path) {
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return path;
}

// stat follows symbolic links, so a link to a folder counts as one.
bool isFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// An unset, empty or relative path is passed over for the next choice; with neither absolute the
// result is empty. A home of "/home/u/" gives "/home/u/.local/share/stridemonitor".
std::string dataFolderPath(const char* xdgDataHome, const char* home) {
    if (absolute(xdgDataHome)) return withoutTrailingSlashes(xdgDataHome) + "/stridemonitor";
    if (absolute(home)) return withoutTrailingSlashes(home) + "/.local/share/stridemonitor";
    return {};
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (absolute(home)) return home;
    std::array<char, 4096> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    // The entry's strings lie in `buffer`, so the folder is returned as a string of its own.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && absolute(found->pw_dir)) {
        return found->pw_dir;
    }
    return {};
}

std::string userDataFolder() {
    const std::string home = homeFolder();
    return dataFolderPath(std::getenv("XDG_DATA_HOME"), home.c_str());
}

// For "/a/b" this makes "/a", then "/a/b"; the search starts at 1 to skip the leading slash.
// Folders made before a failure stay, and `failedFolder` and `error` are written only on failure.
bool makeFolders(const std::string& path, std::string& failedFolder, int& error) {
    // Each folder from the top down; one that already stands is left as it is.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string folder = path.substr(0, end);
        // A doubled or trailing slash yields a piece ending in '/', which is skipped as its folder
        // was already handled.
        if (!folder.empty() && folder.back() != '/' && mkdir(folder.c_str(), 0700) != 0 &&
            errno != EEXIST) {
            failedFolder = folder;
            error = errno;
            return false;
        }
        if (end == std::string::npos) break;
    }
    // EEXIST also comes for a plain file of that name, so the end of the path is checked here. An
    // empty path fails here too.
    if (!isFolder(path)) {
        failedFolder = path;
        error = ENOTDIR;
        return false;
    }
    return true;
}

}  // namespace sm
