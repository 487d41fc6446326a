#include "config/InstallRequest.h"

#include "config/SetupEnvironment.h"

InstallRequest CurrentInstallRequest(bool quiet, bool shortcuts) {
    InstallRequest request;
    request.destination = TargetDir;
    request.install64BitBuild = WOW64 != 0;
    request.num = NUM;
    request.classicWorkspace = CLASSIC;
    request.components = Packages;
    request.maintenanceChoice = MaintenanceChoice;
    request.quiet = quiet;
    request.language = LANGUAGE;
    request.shortcuts = shortcuts;
    return request;
}
