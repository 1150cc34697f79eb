/* SPDX-License-Identifier: MIT */
/*
 * kestrovin_plugin.h: what a Kestrovin plug-in sees of the program.
 *
 * A plug-in is a shared library ("*.so") that exports
 *
 *     KESTROVIN_PLUGIN_EXPORT void InitPlugin(KestrovinHost* host);
 *
 * At start-up the program loads every "*.so" in these folders, in the order
 * the file system lists them:
 *   1. the folder of the program itself;
 *   2. the folder named by the environment variable KESTROVIN_PLUGIN_DIR, when set;
 *   3. for an installed program (<prefix>/bin/kestrovin), <prefix>/lib/kestrovin/plugins.
 * A library without InitPlugin, or one that does not load, is released and
 * skipped. For each plug-in the program creates a host object and calls
 * InitPlugin with it once; the result is not used. If InitPlugin fails (a
 * C++ exception leaves it, or a host operation fails while it runs), the
 * program shows an error naming the file ("Ошибка " followed by the file's
 * name in Russian) and loads no further plug-ins. `kestrovin-cli plugins [DIR]` shows what the program would load.
 *
 * Plain C; usable from C and C++. Calling convention: the platform's default C
 * convention for every function here.
 *
 * Texts: every text passed to the host is a zero-terminated Windows-1251 text.
 *
 * Ownership:
 *   - The host object belongs to the program and stays valid until the program
 *     ends; a plug-in may keep the pointer. The program never releases the
 *     library of a plug-in whose InitPlugin it has called.
 *   - AddMenuItem copies the caption; the plug-in's text may go at once.
 *     Reserved keeps nothing.
 *   - The click context is the plug-in's; the program only passes it back.
 *
 * Threads: InitPlugin, the three operations and every click handler run on the
 * program's user-interface thread. Call the operations from that thread only.
 */
#ifndef KESTROVIN_PLUGIN_H
#define KESTROVIN_PLUGIN_H

#ifdef __cplusplus
extern "C" {
#endif

/* The interface described here. The host object carries the version it speaks. */
#define KESTROVIN_PLUGIN_VERSION 1

#if defined(__GNUC__)
#define KESTROVIN_PLUGIN_EXPORT __attribute__((visibility("default")))
#else
#define KESTROVIN_PLUGIN_EXPORT
#endif

typedef struct KestrovinHost KestrovinHost;

/* A menu entry of the program. In the desktop program it is the entry's
 * QAction; C code treats it as an opaque handle. */
typedef void* KestrovinMenuItem;

/* Click handler: called with the context given to AddMenuItem and the entry
 * that was chosen. */
typedef void (*KestrovinClickCode)(void* context, KestrovinMenuItem item);

/* The host's operations, in slot order. */
typedef struct KestrovinHostOperations {
    /* Slot 0: the program's application object (its QApplication), or NULL
     * where the program runs without windows (kestrovin-cli plugins). */
    void* (*GetApplication)(KestrovinHost* host);
    /* Slot 1: appends an entry with the caption and the plug-in image at the
     * end of the "Вид" menu. Each call adds one more entry. Choosing it calls
     * code(context, item). */
    void (*AddMenuItem)(KestrovinHost* host, const char* caption, KestrovinClickCode code, void* context);
    /* Slot 2: does nothing. */
    void (*Reserved)(KestrovinHost* host, const char* text);
} KestrovinHostOperations;

/* The host object handed to InitPlugin. */
struct KestrovinHost {
    const KestrovinHostOperations* operations; /* always the first member */
    int version;                               /* KESTROVIN_PLUGIN_VERSION of the program */
};

/* The entry point a plug-in exports under the name "InitPlugin". */
typedef void (*KestrovinInitPlugin)(KestrovinHost* host);

#ifdef __cplusplus
}
#endif

#endif /* KESTROVIN_PLUGIN_H */
