#pragma once
// Ties the big display and the dashboard to the program: their buttons act as
// the main window's, their scroll bars move the one current frame, and the two
// windows take turns with the main window at one place on the screen.
namespace kestrovin {

class Program;

void ConnectLiveViews(Program& program);

}  // namespace kestrovin
