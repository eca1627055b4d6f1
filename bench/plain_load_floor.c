/* plain_load.c, the floor of a year file's load, made callable again and again from the
 * benchmark: its main, its report and the file and block it leaves to the end of the process
 * are renamed here, so it runs unchanged, and each call closes and frees what it opened. */
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#include "plain_load_floor.h"

static FILE* openedFile;
static void* takenBlock;
static long reportedLines;

static FILE* floorOpen(const char* path, const char* mode) {
    openedFile = fopen(path, mode);
    return openedFile;
}

static void* floorAlloc(size_t size) {
    takenBlock = malloc(size);
    return takenBlock;
}

/* It prints "lines sum"; the line count is kept to check that the floor did the whole work. */
static int floorReport(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    reportedLines = va_arg(arguments, long);
    va_end(arguments);
    return 0;
}

#define main plainLoadMain
#define printf floorReport
#define fopen floorOpen
#define malloc floorAlloc
#include "plain_load.c"
#undef main
#undef printf
#undef fopen
#undef malloc

long plainLoad(const char* path) {
    char* arguments[] = {"plain_load", (char*)path, NULL};
    openedFile = NULL;
    takenBlock = NULL;
    reportedLines = -1;
    plainLoadMain(2, arguments);
    if (openedFile) fclose(openedFile);
    free(takenBlock);
    return reportedLines;
}
