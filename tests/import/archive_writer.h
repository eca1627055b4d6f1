// Zips and gzip files for the tests, made in memory by libarchive's own writer.
#pragma once

#include <string>
#include <vector>

namespace sm::testing {

struct ZipMember {
    std::string path;
    std::string bytes;
};

// How every member of a zip is written (libarchive sets it for the whole zip).
struct ZipForm {
    bool stored = false;     // without compression, as zips inside zips mostly are
    bool encrypted = false;  // with the traditional PKWARE cipher
};

std::string zipOf(const std::vector<ZipMember>& members, ZipForm form = {});
std::string gzipOf(const std::string& bytes);

}  // namespace sm::testing
