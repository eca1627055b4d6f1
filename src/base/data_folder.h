// The user's data folder for year files, which --data names in the main program and in the
// companions alike, and the making of a folder with those above it.
#pragma once

#include <string>

namespace sm {

// The folder --data names, from the values of XDG_DATA_HOME and HOME (null when unset): a
// data home that is empty or not absolute counts as unset, as the desktop's rules ask; an
// empty result when neither gives an absolute path.
std::string dataFolderPath(const char* xdgDataHome, const char* home);

// HOME, or where it is unset or not absolute (a service started without it), the user's
// entry in the password database; empty when neither gives an absolute path.
std::string homeFolder();

// The data folder of this user, from the environment: empty when there is no home folder.
std::string userDataFolder();

// Makes `path` and the folders above it that are missing; new ones are the user's alone
// (0700). False, with the folder that could not be made and the error number, when it does
// not stand as a folder.
bool makeFolders(const std::string& path, std::string& failedFolder, int& error);

}  // namespace sm
