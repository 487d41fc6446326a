#include "config/SetupEnvironment.h"

#include <windows.h>

int Is64BitOs = 0;
int ProductInstalled = 0;
int InstalledIs64Bit = 0;
int MaintenanceChoice = 3;

int DetectIs64BitOs() {
    SYSTEM_INFO info{};
    GetNativeSystemInfo(&info);
    return info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
                   info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64
               ? 1
               : 0;
}
