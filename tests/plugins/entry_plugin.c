/* SPDX-License-Identifier: GPL-3.0-or-later */
/* A test plug-in in plain C. It adds one entry captioned "Пункт " + the stem
 * of its own file name (so copies under other names tell themselves apart),
 * or, built with CALL_RESERVED, only calls Reserved. It remembers what the
 * host gave it for the tests to ask. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <string.h>

#include "kestrovin_plugin.h"

static int clicks;
static void* last_context;
static KestrovinMenuItem last_item;
static void* application;
static int context_marker;

#ifndef CALL_RESERVED
static void OnClick(void* context, KestrovinMenuItem item) {
    ++clicks;
    last_context = context;
    last_item = item;
}
#endif

KESTROVIN_PLUGIN_EXPORT void InitPlugin(KestrovinHost* host) {
    application = host->operations->GetApplication(host);
#ifdef CALL_RESERVED
    host->operations->Reserved(host, "\xEB\xFE\xE1\xEE\xE9 \xF2\xE5\xEA\xF1\xF2"); /* "любой текст" */
    host->operations->Reserved(host, NULL);
#else
    char caption[256] = "\xCF\xF3\xED\xEA\xF2 "; /* "Пункт " */
    Dl_info info;
    if (dladdr(&context_marker, &info) != 0 && info.dli_fname != NULL) {
        const char* name = strrchr(info.dli_fname, '/');
        name = name != NULL ? name + 1 : info.dli_fname;
        strncat(caption, name, sizeof caption - strlen(caption) - 1);
        char* dot = strrchr(caption, '.');
        if (dot != NULL) *dot = '\0';
    }
    host->operations->AddMenuItem(host, caption, &OnClick, &context_marker);
#endif
}

KESTROVIN_PLUGIN_EXPORT int TestPluginClicks(void** context, KestrovinMenuItem* item) {
    *context = last_context;
    *item = last_item;
    return clicks;
}

KESTROVIN_PLUGIN_EXPORT void* TestPluginContext(void) { return &context_marker; }
KESTROVIN_PLUGIN_EXPORT void* TestPluginApplication(void) { return application; }
