#pragma once

#include <string>
#include <vector>

// Under a bare Xvfb no window manager has created WM_PROTOCOLS and the _NET_WM_* atoms that JUCE
// looks up "if they exist"; JUCE then sets properties with atom 0 and the X server aborts the
// process. This interns them and keeps the connection open, since the X server forgets its atoms
// when its last client disconnects. Returns false when there is no display at all.
bool prepareBareXServer();

// The names and class names (WM_NAME, WM_CLASS) of every window on the X server, whichever process
// made it: a test sees that another program did open its window.
std::vector<std::string> namesOfWindowsOnXServer();
