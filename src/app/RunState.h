#pragma once
// The state a run shares between its parts, by owner:
//   configuration  config/SetupConfig.h       what Setup.ini and the command line say
//   machine        config/SetupEnvironment.h  what start-up learned about the machine
//   installation   engine/ChildExitCodes.h, engine/InstallLog.h  what the children and the log reported
//   wizard         pages/WizardState.h        what the pages leave for each other
// Each owner gives its values their start values; this is the one call that resets them all.

// Every shared value back to its start value, as before a run. Tests start from here.
void ResetRunState();
