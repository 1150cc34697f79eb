/* SPDX-License-Identifier: GPL-3.0-or-later */
/* A test library that cannot load: it needs a function nobody provides. */
#include "kestrovin_plugin.h"

extern void kestrovin_nowhere_to_be_found(void);

KESTROVIN_PLUGIN_EXPORT void InitPlugin(KestrovinHost* host) {
    (void)host;
    kestrovin_nowhere_to_be_found();
}
