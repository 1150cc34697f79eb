/* SPDX-License-Identifier: GPL-3.0-or-later */
/* A test library that tells when it was opened: its constructor, which runs
 * before anyone can look for InitPlugin, appends a line to the file named by
 * KESTROVIN_TEST_MARK. It exports no InitPlugin, or, built with
 * WITH_INIT_PLUGIN, one that does nothing. */
#include <stdio.h>
#include <stdlib.h>

#include "kestrovin_plugin.h"

__attribute__((constructor)) static void LeaveMark(void) {
    const char* path = getenv("KESTROVIN_TEST_MARK");
    if (path == NULL) return;
    FILE* file = fopen(path, "a");
    if (file == NULL) return;
    fputs("opened\n", file);
    fclose(file);
}

#ifdef WITH_INIT_PLUGIN
KESTROVIN_PLUGIN_EXPORT void InitPlugin(KestrovinHost* host) { (void)host; }
#endif
