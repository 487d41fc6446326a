// The one application object of the setup program.
#include "app/TolvInstallerApp.h"

CTolvInstallerApp theApp;
