// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Дополнительно" → "Сохранить фронты чтения…" without a window: asks for a file
// name through Dialogs and writes the changes the reading run kept as a change
// file (".edges"). The changes stay kept whatever comes of it.
#include <functional>
#include <string>

#include "capture/run_changes.h"
#include "platform/dialogs.h"

namespace kestrovin {

// With nothing kept, says so through `set_info` and asks nothing. A name without
// an extension gets ".edges". A file written is named through `set_info`; a
// write that fails is shown as an error naming the file and the reason, and the
// info field stays as it was.
void SaveRunChanges(const RunChanges& changes, Dialogs& dialogs, const std::function<void(const std::string&)>& set_info);

}  // namespace kestrovin
