#pragma once
// Process exit codes, following Windows Installer's conventions.
constexpr int kExitSuccess = 0;
constexpr int kExitUserCancelled = 1602;
constexpr int kExitFatalFailure = 1603;
constexpr int kExitAnotherSetupRunning = 1618;
