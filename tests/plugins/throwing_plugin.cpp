// SPDX-License-Identifier: GPL-3.0-or-later
// A test plug-in whose InitPlugin fails with a C++ exception.
#include <stdexcept>

#include "kestrovin_plugin.h"

extern "C" KESTROVIN_PLUGIN_EXPORT void InitPlugin(KestrovinHost*) { throw std::runtime_error("сбой в модуле"); }
