// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl-C, a closed terminal) end the
// program without questions; the autosave of unsaved data stays for the next start.
class QObject;

namespace kestrovin {

class Program;

// From now on the three signals reach `program`'s StopBySignal through the
// event loop of `owner`'s thread (the handler itself only writes a byte to a
// socket). Set up once per process; a second call replaces the first, whose
// owner must be gone by then.
void StopOnSignals(QObject* owner, Program& program);

}  // namespace kestrovin
