/* fsync_appends_floor.c FILE COUNT: the floor of an import's writing. Appends COUNT lines of a
 * year file's form to FILE, each written and flushed to the disk (fsync) before the next, as
 * every line that a program says it has added must be; nothing is read or checked.
 * Build: cc -O2 -o fsync_appends_floor fsync_appends_floor.c */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: fsync_appends_floor FILE COUNT\n");
        return 2;
    }
    const int fd = open(argv[1], O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (fd < 0) return 1;
    const char line[] = "T, 3  5 26 6.21  45  30 \r\n";
    const long count = strtol(argv[2], NULL, 10);
    for (long i = 0; i < count; i++) {
        if (write(fd, line, strlen(line)) < 0 || fsync(fd) != 0) return 1;
    }
    return close(fd) == 0 ? 0 : 1;
}
