// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/save_changes.h"

#include <optional>

#include "files/description.h"
#include "files/file_commands.h"
#include "platform/atomic_file.h"
#include "platform/translation.h"

namespace kestrovin {
namespace {

// The name as given when it has an extension, otherwise with ".edges".
std::string WithChangeFileExtension(const std::string& path) {
    // The dot is looked for in ShortFileName(path), not in the whole path. A dot at position 0
    // does not count as an extension: "run" becomes "run.edges", ".edges" becomes ".edges.edges",
    // and "run.txt" stays as it is.
    const std::string name = ShortFileName(path);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? path + ".edges" : path;
}

}  // namespace

void SaveRunChanges(const RunChanges& changes, Dialogs& dialogs, const std::function<void(const std::string&)>& set_info) {
    if (changes.empty()) {
        set_info(Tr("FileCommands", "Фронтов чтения нет: сохранять нечего"));
        return;
    }
    // One filter, preselected at index 0, and no name suggested.
    const std::optional<FileChoice> choice = dialogs.SaveFile({{Tr("FileCommands", "Фронты линии"), "*.edges"}}, 0, "");
    // A cancelled dialog, or one that gives an empty name, ends quietly, with no message and no
    // info.
    if (!choice || choice->path.empty()) return;
    const std::string path = WithChangeFileExtension(choice->path);
    // A refusal to replace an existing file ends here, before anything is written.
    if (!MayReplace(dialogs, path)) return;
    try {
        WriteFileAtomically(path, changes.FileText());
    } catch (const FileWriteError& error) {
        // Only FileWriteError is caught here. On this path set_info is never called, so the info
        // field keeps its old text.
        dialogs.Error(Fill(Tr("FileCommands", "Фронты чтения не сохранены. %1"), {error.what()}));
        return;
    }
    set_info(Fill(Tr("FileCommands", "Фронты чтения в: %1"), {ShortFileName(path)}));
}

}  // namespace kestrovin
