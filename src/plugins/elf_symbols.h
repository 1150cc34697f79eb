// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Looks into a shared library's dynamic symbol table without loading it, so
// that no code of a library runs before it is known to be a plug-in: opening a
// library runs its constructors.
//
// Only libraries of this system are read: ELF of the process's own class, byte
// order and processor. Every offset and size the file names is checked against
// the file, so a damaged or hostile file yields a refusal, never a read outside
// it; no table of more than 64 MB is read.
#include <string>
#include <string_view>

namespace kestrovin {

struct ExportSearch {
    bool found = false;   // the library defines the name as a function others may call
    std::string refusal;  // why the file was not read as a library of this system; empty when it was
};

// Whether the shared library open at `fd` defines function `name` in its
// dynamic symbol table: a global or weak function symbol, visible to others,
// that is not undefined. The file is read by offset; the descriptor's position
// stays as it was.
ExportSearch FindExportedFunction(int fd, std::string_view name);

}  // namespace kestrovin
