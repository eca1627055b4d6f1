// The program's exits before it shows anything, run as the user runs it: the help, the
// version, and the command lines, folders and displays it cannot use.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/replay_run.h"

extern char** environ;

namespace sm {
namespace {

namespace fs = std::filesystem;
using testing::fileBytes;
using testing::scratchFolder;

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program (or the copy of it at `program`) with no display, standard input not a
// terminal, HOME and the runtime folder in `folder` (so that no desktop library complains of a
// missing one), and `extraEnv`.
ProgramRun runProgram(const fs::path& folder, std::vector<std::string> arguments,
                      const std::vector<std::string>& extraEnv = {},
                      const fs::path& program = SM_PROGRAM_PATH) {
    const std::vector<std::string> dropped{
        "DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "XDG_DATA_HOME=",
        "HOME=",    "XDG_RUNTIME_DIR="};
    std::vector<std::string> env;
    for (char** at = environ; *at != nullptr; ++at) {
        const std::string entry = *at;
        const bool drop = std::any_of(dropped.begin(), dropped.end(),
                                      [&](const std::string& d) { return entry.starts_with(d); });
        if (!drop) env.push_back(entry);
    }
    fs::create_directories(folder / "home");
    fs::create_directories(folder / "runtime");
    fs::permissions(folder / "runtime", fs::perms::owner_all);
    env.push_back("HOME=" + (folder / "home").string());
    env.push_back("XDG_RUNTIME_DIR=" + (folder / "runtime").string());
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());

    arguments.insert(arguments.begin(), program.string());
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    const fs::path out = folder / "stdout", err = folder / "stderr";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    ProgramRun run;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&files);
    run.out = fileBytes(out);
    run.err = fileBytes(err);
    return run;
}

struct ExitCase {
    const char* name;
    std::vector<std::string> arguments;  // "{dir}" stands for the test's scratch folder
    std::vector<std::string> env;
    int status;
    const char* says;  // on standard output for status 0, else in the one line on standard error
};

// Test names show the case's name, not its bytes.
std::ostream& operator<<(std::ostream& out, const ExitCase& c) {
    return out << c.name;
}

class ProgramExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ProgramExit, endsWithItsStatusAndOneLine) {
    const ExitCase& c = GetParam();
    const fs::path folder = scratchFolder("exit");
    testing::writeFile(folder / "plain-file", "not a folder\n");
    auto expand = [&](std::string text) {
        if (const auto at = text.find("{dir}"); at != std::string::npos)
            text.replace(at, 5, folder.string());
        return text;
    };
    std::vector<std::string> arguments, env;
    std::transform(c.arguments.begin(), c.arguments.end(), std::back_inserter(arguments), expand);
    std::transform(c.env.begin(), c.env.end(), std::back_inserter(env), expand);

    const ProgramRun run = runProgram(folder, arguments, env);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status == 0) {
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(run.err.starts_with("stridemonitor: ")) << run.err;
        EXPECT_NE(run.err.find(expand(c.says)), std::string::npos) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Run, ProgramExit,
    ::testing::Values(
        ExitCase{"help", {"--help"}, {}, 0, "--dir FOLDER"},
        ExitCase{"version", {"--version"}, {}, 0, "STRIDEMONITOR Version 4.1\n"},
        ExitCase{"unknownOption", {"--colour"}, {}, 2, "unknown option '--colour'"},
        ExitCase{"folderChosenTwice",
                 {"--dir", "a", "--dir", "b"},
                 {},
                 2,
                 "the folder for year files is chosen twice (--dir 'a', then --dir 'b'); give one"},
        ExitCase{"missingFolder", {"--dir", "{dir}/absent"}, {}, 2, "'{dir}/absent'"},
        ExitCase{"folderThatIsAFile", {"--dir={dir}/plain-file"}, {}, 2, "Not a directory"},
        ExitCase{"dataFolderUnderAFile",
                 {"--data"},
                 {"XDG_DATA_HOME={dir}/plain-file"},
                 2,
                 "'{dir}/plain-file/stridemonitor'"},
        ExitCase{"windowWithoutDisplay", {"--window"}, {}, 2, "display"},
        ExitCase{"terminalWithoutTerminal", {"--terminal"}, {}, 2, "terminal"}),
    [](const ::testing::TestParamInfo<ExitCase>& param) { return std::string(param.param.name); });

// --data makes its folder the first time, for the user alone, before it looks for a display.
TEST(ProgramDataFolder, isMadeOnFirstUseForTheUserAlone) {
    const fs::path folder = scratchFolder("data");
    const fs::path made = folder / "xdg" / "data" / "stridemonitor";
    const ProgramRun run = runProgram(folder, {"--data", "--window"},
                                      {"XDG_DATA_HOME=" + (folder / "xdg/data").string()});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("display"), std::string::npos) << run.err;
    for (const fs::path& path : {made, made.parent_path(), made.parent_path().parent_path()}) {
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0) << path;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << path;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << path;
    }
}

// A socket that no compositor listens on, as one left behind: the window is tried on Wayland,
// through its module, and the connection is refused.
void leaveDeadSocket(const fs::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.string().size());
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

// Where only Wayland is, the window comes from the module beside the program or under its
// installed library folder; a program without it says so and goes no further.
TEST(ProgramWaylandWindow, needsItsModule) {
    const fs::path folder = scratchFolder("wayland");
    fs::create_directories(folder / "runtime");
    leaveDeadSocket(folder / "runtime" / "wayland-0");
    fs::create_directories(folder / "alone");
    const fs::path alone = folder / "alone" / "stridemonitor";
    fs::copy_file(SM_PROGRAM_PATH, alone);

    const ProgramRun without = runProgram(folder, {"--window"}, {}, alone);
    EXPECT_EQ(without.status, 2) << without.err;
    EXPECT_NE(without.err.find("stridemonitor-sdl.so is not installed"), std::string::npos)
        << without.err;

    // Beside its module, the program gets as far as SDL's refused connection.
    const ProgramRun with = runProgram(folder, {"--window"});
    EXPECT_EQ(with.status, 2) << with.err;
    EXPECT_NE(with.err.find("no display to open a window on (SDL: "), std::string::npos)
        << with.err;
}

}  // namespace
}  // namespace sm
