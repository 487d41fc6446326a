#pragma once
// What start-up learned about the machine, shared by the whole run.

extern int Is64BitOs;          // the native processor architecture is AMD64 or IA64
extern int ProductInstalled;   // the uninstall entry exists with Platform and InstallLocation
extern int InstalledIs64Bit;   // the installed product's Platform is not "x86"
extern int MaintenanceChoice;  // one of MaintenanceChoiceValue

// What MaintenanceChoice holds.
enum MaintenanceChoiceValue : int {
    kMaintenanceFreshInstall = 0,  // nothing is installed: the install wizard
    kMaintenanceChange = 1,        // change the installation through the component page
    kMaintenanceInstallAgain = 2,  // run the installation again directly
    kMaintenanceRemove = 3,        // remove the product
};

// The one writer of MaintenanceChoice: start-up's probe, the chains, the maintenance page and
// the quiet install each choose it through here.
void ChooseMaintenance(int choice);

// Every value above back to what it is before start-up looks at the machine.
void ResetSetupEnvironment();

// GetNativeSystemInfo's architecture is AMD64 (9) or IA64 (6).
int DetectIs64BitOs();
