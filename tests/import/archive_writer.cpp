// The archive writer of the tests, over libarchive's.
#include "import/archive_writer.h"

#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>

namespace sm::testing {
namespace {

// Builds zip and gzip data in memory: libarchive hands its finished output to a callback that adds
// it to the string given as client data, and returns the full size to say that all was taken. Both
// builders set format and options before the open, then write entries, then close. The close
// flushes what is still held, so the string is complete after it.
la_ssize_t append(struct archive* /*archive*/, void* out, const void* data, std::size_t size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
    return static_cast<la_ssize_t>(size);
}

// ARCHIVE_WARN is below ARCHIVE_OK, so warnings pass and the failures below them throw with
// libarchive's own text.
void check(struct archive* archive, int status) {
    if (status < ARCHIVE_WARN) throw std::runtime_error(archive_error_string(archive));
}

void writeEntry(struct archive* archive, const std::string& path, const std::string& bytes) {
    struct archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, path.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
    // A fixed time, so the stored stamp does not depend on when the tests run.
    archive_entry_set_mtime(entry, 1772695800, 0);
    check(archive, archive_write_header(archive, entry));
    if (!bytes.empty()) {
        // The write returns a byte count or a negative code; mapping it to a status first keeps a
        // large count from being narrowed to int.
        check(archive, static_cast<int>(archive_write_data(archive, bytes.data(), bytes.size()) < 0
                                            ? ARCHIVE_FATAL
                                            : ARCHIVE_OK));
    }
    archive_entry_free(entry);
}

}  // namespace

std::string zipOf(const std::vector<ZipMember>& members, ZipForm form) {
    std::string out;
    struct archive* archive = archive_write_new();
    check(archive, archive_write_set_format_zip(archive));
    // No padding after the central directory: a zip cut short or damaged in its middle is cut
    // or damaged in its members.
    check(archive, archive_write_set_bytes_in_last_block(archive, 1));
    if (form.stored) {
        check(archive, archive_write_set_format_option(archive, "zip", "compression", "store"));
    }
    // The passphrase alone does not choose a cipher; the format option does.
    if (form.encrypted) {
        check(archive, archive_write_set_passphrase(archive, "secret"));
        check(archive, archive_write_set_format_option(archive, "zip", "encryption", "zipcrypt"));
    }
    check(archive, archive_write_open(archive, &out, nullptr, append, nullptr));
    for (const ZipMember& member : members)
        writeEntry(archive, member.path, member.bytes);
    check(archive, archive_write_close(archive));
    archive_write_free(archive);
    return out;
}

std::string gzipOf(const std::string& bytes) {
    std::string out;
    struct archive* archive = archive_write_new();
    check(archive, archive_write_add_filter_gzip(archive));
    // The raw format takes a single regular file and writes just its contents, so the entry's path
    // does not reach the output.
    check(archive, archive_write_set_format_raw(archive));
    // No padding after the data: a file cut short is cut in its compressed bytes.
    check(archive, archive_write_set_bytes_in_last_block(archive, 1));
    check(archive, archive_write_open(archive, &out, nullptr, append, nullptr));
    writeEntry(archive, "data", bytes);
    check(archive, archive_write_close(archive));
    archive_write_free(archive);
    return out;
}

}  // namespace sm::testing
