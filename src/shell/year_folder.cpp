// Choosing, making and entering the folder of the year files.
#include "shell/year_folder.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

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

bool isFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string failedOn(std::string_view what, const std::string& path, int error) {
    return "stridemonitor: " + std::string(what) + " '" + printable(path) +
           "': " + std::strerror(error);
}

// HOME, or where it is unset or not absolute (a service started without it), the user's
// entry in the password database.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (absolute(home)) return home;
    std::array<char, 4096> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && absolute(found->pw_dir)) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

std::string dataFolderPath(const char* xdgDataHome, const char* home) {
    if (absolute(xdgDataHome)) return withoutTrailingSlashes(xdgDataHome) + "/stridemonitor";
    if (absolute(home)) return withoutTrailingSlashes(home) + "/.local/share/stridemonitor";
    return {};
}

bool makeFolders(const std::string& path, std::string& error) {
    // Each folder from the top down; one that already stands is left as it is.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string folder = path.substr(0, end);
        if (!folder.empty() && folder.back() != '/' && mkdir(folder.c_str(), 0700) != 0 &&
            errno != EEXIST) {
            error = failedOn("cannot make the folder", folder, errno);
            return false;
        }
        if (end == std::string::npos) break;
    }
    if (!isFolder(path)) {
        error = failedOn("cannot make the folder", path, ENOTDIR);
        return false;
    }
    return true;
}

bool enterYearFolder(const CommandLine& commandLine, std::string& error) {
    std::string folder;
    switch (commandLine.folder) {
        case FolderChoice::Current:
            return true;
        case FolderChoice::Named:
            folder = commandLine.folderName;
            break;
        case FolderChoice::Data: {
            const std::string home = homeFolder();
            folder = dataFolderPath(std::getenv("XDG_DATA_HOME"), home.c_str());
            if (folder.empty()) {
                error = "stridemonitor: --data finds no home folder (HOME is not set)";
                return false;
            }
            if (!makeFolders(folder, error)) return false;
            break;
        }
    }
    if (chdir(folder.c_str()) != 0) {
        error = failedOn("cannot keep year files in", folder, errno);
        return false;
    }
    // A folder that can be entered but not listed would fail later on the not-found screen.
    DIR* listing = opendir(".");
    if (listing == nullptr) {
        error = failedOn("cannot read the folder", folder, errno);
        return false;
    }
    closedir(listing);
    return true;
}

}  // namespace sm
