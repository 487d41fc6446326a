// The one application object of the setup program.
#include "TolvInstallerApp.h"

CTolvInstallerApp theApp;
