#pragma once
// The setup program's application object: InitInstance does the whole run and returns FALSE.
#include "config/CommandLine.h"
#include "framework/WinApp.h"

#include <memory>

class CShellManager;

class CTolvInstallerApp : public CWinApp {
public:
    CTolvInstallerApp();
    ~CTolvInstallerApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // The quiet install: 1 when every fatal step succeeded, 0 at the first fatal failure.
    int RunQuietInstall();

    SwitchMap CommandLineMap;  // the key=value switches of this run

private:
    void PrepareFramework();
    void OpenDiagnosticLog();
    bool ShowHelpWhenAsked();
    bool RunMediumCheckWhenAsked();
    bool PassStartupChecks();
    bool CheckAdministrator();
    void RestartElevated();
    void RefuseWithoutRights(int exitCode, const wchar_t* outcome);
    bool CreateSingleInstanceMutex();
    bool WaitUntilProductClosed();
    bool ReadConfiguration();
    bool CheckBuildConflict();
    void ReadSwitches();
    void RunChosenMode();
    void CleanUp();
    void Finish(int exitCode, const wchar_t* outcome);

    std::unique_ptr<CShellManager> shellManager_;
    CommandLineSwitches switches_;  // the command line, read once at the start
    bool quiet_ = false;  // decided from the switches before the first check
};

// The application's global state of start-up.
extern HINSTANCE SavedResourceHandle;
extern HMODULE ResourceModule;
extern HANDLE SetupMutex;
