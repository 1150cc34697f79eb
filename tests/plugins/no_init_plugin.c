/* SPDX-License-Identifier: GPL-3.0-or-later */
/* A test library that exports no InitPlugin. */
#include "kestrovin_plugin.h"

KESTROVIN_PLUGIN_EXPORT int NotAPlugin(void) { return 1; }
