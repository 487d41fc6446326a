#pragma once
// The quiet install: the install sequence's steps for a command line, without pages or failure
// boxes of its own; it registers the uninstall entry, and makes the shortcuts with SHORTCUTS=1.
#include "config/CommandLine.h"

// 1 when every fatal step succeeded, 0 at the first fatal failure (after the roll-back). The
// switches are the command line's key=value pairs (TARGETDIR, NUM, SHORTCUTS).
int RunQuietInstall(const SwitchMap& commandLineMap);
