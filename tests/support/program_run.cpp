// Runs a program of the build in a folder and keeps what it wrote.
#include "support/program_run.h"

#include <sys/wait.h>

#include <cstdlib>

#include "support/replay_run.h"

namespace sm::testing {

// Runs a program through the shell with its output and errors sent to two files in the folder,
// then reads both and deletes them, so that a test finds there only what the program itself left.
// The stream reader instead takes an open file, reads it from its start and closes it.
ProgramRun runProgram(const std::string& program, const std::string& arguments,
                      const std::filesystem::path& folder) {
    const std::filesystem::path out = folder / ".out.txt";
    const std::filesystem::path err = folder / ".err.txt";
    const std::string command = "cd '" + folder.string() + "' && '" + program + "' " + arguments +
                                " > '" + out.string() + "' 2> '" + err.string() + "' < /dev/null";
    const int status = std::system(command.c_str());
    ProgramRun run;
    // The status describes the shell, so -1 means that the shell itself did not exit normally.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = fileBytes(out);
    run.errors = fileBytes(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}

std::string readStream(std::FILE* stream) {
    std::fflush(stream);
    std::rewind(stream);
    std::string text;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stream)) > 0;)
        text.append(buffer, got);
    std::fclose(stream);
    return text;
}

}  // namespace sm::testing
