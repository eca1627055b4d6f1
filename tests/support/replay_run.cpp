// Running the scripted runner from tests.
#include "replay_run.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "replay/runner.h"
#include "replay/script.h"

namespace sm::testing {

namespace {

// Plays a script against the program in one of two ways and lets the test read back what came out.
// runReplay starts the runner at SM_REPLAY_PATH through the shell, while runInFolder parses and
// plays the script inside this process, with the current folder moved for the length of the run.
// Both call keepCase first, before the program can change the folder. The ReplayRun they return
// stores just the folder, and its methods read the dump or picture from disk at the time of the
// call, so the shots must still be there when a test asks.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Empty lines inside the text are kept, which the row offsets below count on; a newline at the
// very end adds no extra line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        result.push_back(line);
    return result;
}

}  // namespace

std::string errorCodesRow(int condition, int location) {
    // The location's own leading blank stands in column 15. For condition 53 and location 120 the
    // row is " 53 " filled up to 14 characters, then " 120 ". The longest int with its two blanks
    // takes 13, so the resize never cuts a condition short.
    std::string row = " " + std::to_string(condition) + " ";
    row.resize(14, ' ');
    return row + " " + std::to_string(location) + " ";
}

std::filesystem::path scratchFolder(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The build folder is part of the name: two checkouts tested at once must not share one.
    std::string unique = SM_REPLAY_PATH "." + name;
    if (info != nullptr) unique += std::string(".") + info->test_suite_name() + "." + info->name();
    for (char& ch : unique) {
        if (ch == '/') ch = '_';
    }
    // A short path: some screens print the folder's path, which must stay on one row.
    char hashed[17];
    std::snprintf(hashed, sizeof hashed, "%016zx", std::hash<std::string>{}(unique));
    auto folder = std::filesystem::temp_directory_path() / "smt" / hashed;
    // The name depends only on the build, the test and `name`, so a rerun lands on the same folder
    // and has to clear what the last run left. A second call with the same name in one test
    // empties the folder again too.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::string ReplayRun::shot(const std::string& name) const {
    return readFile(folder / (name + ".txt"));
}

std::string ReplayRun::row(const std::string& name, int row) const {
    const auto all = lines(shot(name));
    // The dump starts with the mode and cursor lines, so row 1 is at index 2 and row 25 at index
    // 26. The row is UTF-8, so a byte offset in it matches the screen column only while the
    // characters before it are ASCII. A shot that was not written reads as empty text and gives
    // "<no such row>".
    const auto index = static_cast<std::size_t>(row) + 1;
    return index < all.size() ? all[index] : std::string("<no such row>");
}

std::string ReplayRun::colourRow(const std::string& name, int row) const {
    const auto all = lines(shot(name));
    // Two header lines, 25 character rows and the empty line take indexes 0 to 27, so colour row 1
    // is at 28 and row 25 at 52.
    const auto index = static_cast<std::size_t>(row) + 27;
    return index < all.size() ? all[index] : std::string("<no such row>");
}

std::string ReplayRun::headerLine(const std::string& name, int line) const {
    // Unlike the rows, header lines count from 0: 0 is the mode and 1 the cursor. A line that is
    // not there comes back empty.
    const auto all = lines(shot(name));
    return static_cast<std::size_t>(line) < all.size() ? all[static_cast<std::size_t>(line)] : "";
}

ReplayRun::Picture ReplayRun::picture(const std::string& name) const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::string path = (folder / (name + ".png")).string();
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // The format must be set before PNG_IMAGE_SIZE, which works out the buffer from it: three
    // bytes a pixel here. The row stride of 0 below asks for rows with no gaps, as Picture::at
    // expects. The width and height are filled in last, so a picture that fails to decode has
    // neither and at() gives nothing for it.
    image.format = PNG_FORMAT_RGB;
    Picture picture;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return {};
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

std::vector<int> ReplayRun::Picture::at(int x, int y) const {
    const int offset = (y * width + x) * 3;
    const auto index = static_cast<std::size_t>(offset);
    // x is checked on its own because x == width would otherwise land on the first pixel of the
    // next row. The lower end of the picture is caught by the buffer size: at 640 wide, (2, 1)
    // starts at byte (640 + 2) * 3 = 1926.
    if (width == 0 || x < 0 || x >= width || y < 0 || index + 2 >= rgb.size()) return {};
    return {rgb[index], rgb[index + 1], rgb[index + 2]};
}

std::vector<int> ReplayRun::pixel(const std::string& name, int x, int y) const {
    return picture(name).at(x, y);
}

namespace {

// With SM_REPLAY_CAPTURE=FOLDER, each run's script, runner flags and year folder as the test
// made it are kept in FOLDER, one case a folder, so that scripts/compare-screens.sh can play
// the same cases with two builds and compare every shot and file.
void keepCase(const std::string& script, const std::string& flags,
              const std::filesystem::path& folder, const char* how) {
    const char* root = std::getenv("SM_REPLAY_CAPTURE");
    if (root == nullptr) return;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Counts the kept runs of the whole process, so a test that runs several scripts gets a folder
    // for each.
    static int counter = 0;
    std::string name =
        info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "none";
    for (char& ch : name) {
        if (ch == '/') ch = '_';
    }
    const auto kept = std::filesystem::path(root) / (name + "." + std::to_string(++counter));
    std::filesystem::create_directories(kept);
    std::ofstream(kept / "script.txt", std::ios::binary) << script;
    std::ofstream(kept / "flags", std::ios::binary) << flags;
    std::ofstream(kept / "how", std::ios::binary) << how;
    const std::string tar = "tar -C '" + folder.string() + "' -cpf '" +
                            (kept / "folder.tar").string() + "' . 2>/dev/null";
    // ADD_FAILURE marks the test as failed but lets it go on, so the run itself still happens.
    if (std::system(tar.c_str()) != 0) ADD_FAILURE() << "could not keep the folder of " << name;
}

// The runner's flags for a display, as the runner's command line takes them.
std::string runnerFlags(HeadlessBackend::Options display) {
    std::string flags;
    if (!display.pointer) flags += " --no-mouse";
    // `mono` counts only once colour is off: without colour it chooses between --mono and
    // --no-graphics.
    if (!display.color) flags += display.mono ? " --mono" : " --no-graphics";
    return flags;
}

// Runs the script with the program standing in `workFolder`, removed first when asked.
ReplayRun runInFolder(const std::string& script, const std::filesystem::path& shotsFolder,
                      const std::filesystem::path& workFolder, bool removeWorkFolder,
                      HeadlessBackend::Options display) {
    ReplayRun run;
    run.folder = shotsFolder;
    // A script that does not parse ends here with status 2 and the parser's message, before a case
    // is kept or the current folder changes.
    const replay::Script parsed = replay::parseScript(script);
    if (parsed.error) {
        run.exitCode = 2;
        run.errors = parsed.error->message;
        return run;
    }
    keepCase(script, runnerFlags(display), workFolder, removeWorkFolder ? "removed" : "here");
    replay::RunOptions options;
    options.display = display;
    options.shotsFolder = shotsFolder.string();
    const auto previous = std::filesystem::current_path();
    // The process has to stand in the folder before it is removed, and remove() takes only an
    // empty one, throwing otherwise. The current folder belongs to the whole process, so it is put
    // back after the run for the tests that follow.
    std::filesystem::current_path(workFolder);
    if (removeWorkFolder) std::filesystem::remove(workFolder);
    // The runner's timeout ends the process, which here is the test program itself, with status 3.
    const replay::RunResult result = replay::runScript(parsed, options);
    std::filesystem::current_path(previous);
    run.exitCode = result.programStatus;
    // Leftover actions are reported in `errors` alone; exitCode stays what the program returned.
    if (result.unusedActions > 0)
        run.errors = std::to_string(result.unusedActions) + " actions not used";
    return run;
}

}  // namespace

ReplayRun runProgramHere(const std::string& script, const std::filesystem::path& folder,
                         HeadlessBackend::Options display) {
    return runInFolder(script, folder, folder, false, display);
}

ReplayRun runProgramInRemovedFolder(const std::string& script,
                                    const std::filesystem::path& shotsFolder) {
    const auto work = shotsFolder / "removed";
    std::filesystem::create_directories(work);
    return runInFolder(script, shotsFolder, work, true, {});
}

std::string fileBytes(const std::filesystem::path& path) {
    return readFile(path);
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ReplayRun runReplay(const std::string& script, const std::string& flags,
                    const std::filesystem::path& folder) {
    ReplayRun run;
    run.folder = folder.empty() ? scratchFolder("replay") : folder;
    {
        // The block closes the file, so the whole script is on disk before the runner opens it.
        std::ofstream file(run.folder / "script.txt", std::ios::binary);
        file << script;
    }
    keepCase(script, flags, run.folder, "replay");
    // After the cd, script.txt and stderr.txt are both names inside the run's folder. The flags go
    // in unquoted, so the shell splits them into words.
    const std::string command = "cd '" + run.folder.string() + "' && '" SM_REPLAY_PATH "' " +
                                flags + " script.txt 2> stderr.txt";
    const int status = std::system(command.c_str());
    // system() returns a wait status, not the exit code itself; -1 stands for a shell that did not
    // exit normally.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = readFile(run.folder / "stderr.txt");
    return run;
}

}  // namespace sm::testing
