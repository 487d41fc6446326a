#pragma once
// The quiet install: the installation plan for a command line, without pages or failure boxes
// of its own; the uninstall entry as the wizard writes it, shortcuts with SHORTCUTS=1. It stops
// at the first fatal failure and, as the wizard does, has the uninstaller undo what was
// installed up to there.
#include "config/InstallRequest.h"
#include "engine/InstallSink.h"

// 1 when every fatal step succeeded, 0 at the first fatal failure (after the roll-back) or when
// the destination is refused. The request's destination is TargetDir, already checked with the
// pages' rules; its maintenance choice becomes "install again" where the product is installed
// there. The steps report to the sink, which turns them into lines of the diagnostic log.
int RunQuietInstall(InstallRequest request, InstallSink& sink);
