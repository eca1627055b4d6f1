// stridemonitor-replay: runs the program on the headless display, driven by a script.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "replay/runner.h"
#include "replay/script.h"

namespace {

// Prints and also hands back the exit status, so main can end with return usage() wherever an
// argument does not fit.
int usage() {
    std::fprintf(stderr,
                 "usage: stridemonitor-replay [--no-mouse] [--mono] [--no-graphics] [--shots DIR] "
                 "[--png-size WIDTHxHEIGHT] [--timeout SECONDS] SCRIPT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    sm::replay::RunOptions options;
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--no-mouse") {
            options.display.pointer = false;
        } else if (arg == "--mono") {
            options.display.color = false;
        } else if (arg == "--no-graphics") {
            // Clears both flags, where --mono clears color alone. Options here only ever clear
            // flags, so their order on the command line makes no difference.
            options.display.color = false;
            options.display.mono = false;
        } else if (arg == "--shots" && i + 1 < argc) {
            // The i + 1 < argc test keeps ++i inside argv. With the value missing, the chain falls
            // through to usage(), because the path branch refuses words that start with two
            // dashes.
            options.shotsFolder = argv[++i];
        } else if (arg == "--png-size" && i + 1 < argc) {
            const auto size = sm::replay::parsePngSize(argv[++i]);
            if (!size) return usage();
            options.pngSize = *size;
        } else if (arg == "--timeout" && i + 1 < argc) {
            const std::string_view value = argv[++i];
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), options.timeoutSeconds);
            // The whole word must be a number: "20s" stops before its end and is refused. Written
            // as !(x > 0), the test turns away 0, negative numbers and also NaN, which x <= 0
            // would let through.
            if (error != std::errc{} || end != value.data() + value.size() ||
                !(options.timeoutSeconds > 0)) {
                return usage();
            }
        } else if (scriptPath.empty() && (arg == "-" || !arg.starts_with("--"))) {
            scriptPath = arg;
        } else {
            return usage();
        }
    }
    if (scriptPath.empty()) return usage();

    std::string text;
    if (scriptPath == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream file(scriptPath, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "stridemonitor-replay: cannot read %s\n", scriptPath.c_str());
            return 2;
        }
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    const sm::replay::Script script = sm::replay::parseScript(text);
    // A script error ends the run with status 2 before the program has started.
    if (script.error) {
        std::fprintf(stderr, "stridemonitor-replay: line %d: %s\n", script.error->lineNumber,
                     script.error->message.c_str());
        return 2;
    }
    const sm::replay::RunResult result = sm::replay::runScript(script, options);
    if (result.unusedActions > 0)
        std::fprintf(stderr, "%zu actions not used\n", result.unusedActions);
    if (result.programStatus != 0)
        std::fprintf(stderr, "program ended with status %d\n", result.programStatus);
    // Leftover actions and the program's own status are reported on stderr only; the exit status
    // stays 0.
    return 0;
}
