// The program's entry point: the framework runs the one application object.
#include "SafeDllLoading.h"
#include "WinApp.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    RestrictDllSearchPath();
    CWinApp* app = AfxGetApp();
    if (!app) return 1603;
    return app->Run(instance);
}
