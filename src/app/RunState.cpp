/*
 * Resets the values a run shares by calling the reset of each owner in turn; calls no other code.
 */
#include "app/RunState.h"

#include "config/SetupConfig.h"
#include "config/SetupEnvironment.h"
#include "engine/ChildExitCodes.h"
#include "engine/InstallLog.h"
#include "pages/WizardState.h"

void ResetRunState() {
    ResetSetupConfig();
    ResetSetupEnvironment();
    ResetChildResults();
    InstallLogEntryLost = false;
    ResetWizardState();
}
