// The program's entry point: the framework runs the one application object.
#include "framework/SafeDllLoading.h"
#include "framework/WinApp.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    RestrictDllSearchPath();
    CWinApp* app = AfxGetApp();
    if (!app) return 1603;
    return app->Run(instance);
}
