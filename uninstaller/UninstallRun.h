#pragma once
// One run of the uninstaller: diagnostic log, texts, the plan, its removal with or without
// the progress window, the final box and the exit code (0, or 1603 when anything is left).
#include "uninstaller/UninstallOptions.h"
#include "uninstaller/UninstallPlan.h"
#include "uninstaller/UninstallTexts.h"

#include <windows.h>

class UninstallRun {
public:
    explicit UninstallRun(const UninstallOptions& options) : options_(options) {}
    int Execute();

private:
    void LogStart() const;
    bool MakePlan(const UninstallTexts& texts, const RemovalSafety& safety, UninstallPlan& plan) const;
    void ShowOutcome(const UninstallTexts& texts, bool complete, HWND owner) const;

    UninstallOptions options_;
    std::wstring logPath_;  // where the diagnostic log was to go, also when it could not be opened
};
