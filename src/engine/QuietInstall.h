#pragma once
// The quiet install: the install sequence's steps for a command line, without pages, failure
// boxes of its own, uninstall entry or shortcuts.
#include "config/CommandLine.h"

// 1 when every fatal step succeeded, 0 at the first fatal failure (after the roll-back). The
// switches are the command line's key=value pairs (TARGETDIR, NUM).
int RunQuietInstall(const SwitchMap& commandLineMap);
