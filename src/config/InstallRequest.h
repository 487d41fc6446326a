#pragma once
// What an installation is asked to do, as one value: filled from Setup.ini, the machine probes,
// the command line and the pages, then handed whole to the plan that carries it out. The
// shared configuration (SetupConfig, SetupEnvironment) is the view of it that the pages show.
#include "config/SetupConfig.h"

#include <string>
#include <vector>

struct InstallRequest {
    std::wstring destination;             // no trailing backslash
    bool install64BitBuild = false;       // Setup.ini's WOW64 nonzero: the product's 64-bit build
    int num = 1;                          // NUM, passed on to the product
    int classicWorkspace = 0;             // CLASSIC, the workspace choice
    std::vector<PackageEntry> components; // each component's check = 1: chosen
    int maintenanceChoice = 0;            // one of MaintenanceChoiceValue
    bool quiet = false;                   // no pages: the quiet install
    std::wstring language;                // LANGUAGE, lower case, e.g. "zh_cn"
    bool shortcuts = false;               // the quiet install also makes the wizard's shortcuts
};

// The request as the shared configuration holds it now: what the pages and start-up chose.
InstallRequest CurrentInstallRequest(bool quiet, bool shortcuts);

namespace CGlobalUtils {
// The setup registry key with the request's destination, language and NUM.
bool WriteSetupRegistryKey(const InstallRequest& request);
}  // namespace CGlobalUtils
