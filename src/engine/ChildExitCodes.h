#pragma once
// How the setup reads the exit codes of the programs it starts, and what a run remembers of
// them: whether a restart is needed, and the children that failed where failing is allowed.
#include <windows.h>

#include <string>
#include <vector>

// Which codes besides 0, 3010 and 1641 mean success.
enum class SuccessRule {
    Standard,
    // The runtime redistributables: 1638, a newer version is already installed.
    NewerVersionIsSuccess,
};

// 0 and the two restart codes always, 1638 where the rule allows it.
bool IsSuccessExitCode(DWORD exitCode, SuccessRule rule);
// 3010 (restart needed) or 1641 (restart started by the child).
bool AsksForRestart(DWORD exitCode);

// Set when a child or package asked for a restart. The setup never restarts: the run ends
// with 3010 instead of 0 so the caller can.
extern bool RestartNeeded;

// The log line of a child that asked for a restart; sets RestartNeeded.
void NoteRestartRequest(const std::wstring& child, DWORD exitCode);
// A child whose failure is not fatal ended with an error code: logged and kept as a warning.
void NoteChildWarning(const std::wstring& child, DWORD exitCode);
// The warnings of this run, "name (exit code n)" each, in the order they came.
const std::vector<std::wstring>& ChildWarnings();
// "" without warnings, else "; warnings: a (exit code 5), b (exit code 2)" for the final log line.
std::wstring ChildWarningSummary();
// Forgets the run's restart request and warnings (a new run in the same process, or a test).
void ResetChildResults();

// The file name of a program path: what the log and the failure boxes call a child.
std::wstring ChildName(const std::wstring& path);
