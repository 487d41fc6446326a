#include "config/SetupEnvironment.h"

#include <windows.h>

// Start values in ResetSetupEnvironment only (see SetupConfig.cpp).
int Is64BitOs;
int ProductInstalled;
int InstalledIs64Bit;
int MaintenanceChoice;

void ResetSetupEnvironment() {
    Is64BitOs = 0;
    ProductInstalled = 0;
    InstalledIs64Bit = 0;
    ChooseMaintenance(kMaintenanceRemove);
}

void ChooseMaintenance(int choice) { MaintenanceChoice = choice; }

namespace {
const bool kStartValuesSet = (ResetSetupEnvironment(), true);
}  // namespace

int DetectIs64BitOs() {
    SYSTEM_INFO info{};
    // Reports the real processor even to a 32-bit program on 64-bit Windows, where GetSystemInfo
    // would describe an x86 one.
    GetNativeSystemInfo(&info);
    return info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
                   info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64
               ? 1
               : 0;
}
