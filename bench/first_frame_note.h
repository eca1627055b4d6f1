/* The first-frame note of the start-up benchmarks, shared by the preloaded probe and the bare
   window: "first frame after N ms" on standard error, counted from PROBE_T0_NS (wall-clock
   nanoseconds taken just before the launch), when that is set. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static void noteFirstFrame(void) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const char* start = getenv("PROBE_T0_NS");
    if (start) {
        long long elapsed = (long long)now.tv_sec * 1000000000LL + now.tv_nsec - atoll(start);
        fprintf(stderr, "first frame after %.1f ms\n", (double)elapsed / 1e6);
    }
}
