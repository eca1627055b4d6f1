// Choosing, making and entering the folder of the year files.
#include "shell/year_folder.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sm {

namespace {

// Takes the error number as an argument, so errno is read before the string building here could
// change it.
std::string failedOn(std::string_view what, const std::string& path, int error) {
    return "stridemonitor: " + std::string(what) + " '" + printable(path) +
           "': " + std::strerror(error);
}

}  // namespace

bool makeFolders(const std::string& path, std::string& error) {
    std::string failedFolder;
    int failure = 0;
    // The three-argument overload reports which folder failed, and the message names that one
    // rather than `path`.
    if (makeFolders(path, failedFolder, failure)) return true;
    error = failedOn("cannot make the folder", failedFolder, failure);
    return false;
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
            folder = userDataFolder();
            // Checked before anything is made, so an empty path reaches neither `makeFolders` nor
            // `chdir`.
            if (folder.empty()) {
                error = "stridemonitor: --data finds no home folder (HOME is not set)";
                return false;
            }
            if (!makeFolders(folder, error)) return false;
            break;
        }
    }
    // A relative name resolves from the folder the program started in, so this can be done only
    // once. Afterwards the listing must open "." instead: with `--dir logs`, opening "logs" again
    // would look for logs/logs.
    if (chdir(folder.c_str()) != 0) {
        error = failedOn("cannot keep year files in", folder, errno);
        return false;
    }
    // A folder that can be entered but not listed would fail later on the not-found screen.
    DIR* listing = opendir(".");
    // The process has already moved into the folder when this fails, and it is not moved back.
    if (listing == nullptr) {
        error = failedOn("cannot read the folder", folder, errno);
        return false;
    }
    closedir(listing);
    return true;
}

}  // namespace sm
