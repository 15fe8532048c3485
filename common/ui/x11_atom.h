// Names of the X server (atoms) on the application's X11 connection, for
// the few things read from or asked of the window manager directly.
#pragma once

#include <cstdint>

// The atom of the name; 0 (None) when the application is not on X11 or
// the server did not answer.
uint32_t X11_Atom(const char* name);
