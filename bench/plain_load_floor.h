/* The floor of a year file's load: plain_load.c run once over the file at `path`. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* The lines plain_load.c counted, or -1 when it could not read the file. */
long plainLoad(const char* path);

#ifdef __cplusplus
}
#endif
