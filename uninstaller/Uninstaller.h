#pragma once
// Carries out a plan, action by action, logging each outcome.
#include "uninstaller/ProgressSink.h"
#include "uninstaller/RemovalOutcome.h"
#include "uninstaller/UninstallPlan.h"

class Uninstaller {
public:
    explicit Uninstaller(ProgressSink* progress) : progress_(progress) {}

    // True when everything the plan names was removed, was already gone, or is removed at the
    // next restart (RestartNeeded then says so).
    bool Run(const UninstallPlan& plan);
    bool RestartNeeded() const { return restartNeeded_; }

    static std::wstring Subject(const UninstallAction& action);

private:
    RemovalOutcome Carry(const UninstallAction& action, const UninstallPlan& plan);
    static RemovalOutcome RemovePath(const UninstallAction& action);
    static RemovalOutcome RemoveSetupKey(const SetupKeyLookup& key);
    static RemovalOutcome RemoveManifestFile(const UninstallAction& action);
    static RemovalOutcome PutBack(const UninstallAction& action);

    ProgressSink* progress_;
    bool restartNeeded_ = false;
};
