#include "uninstaller/UninstallRun.h"

#include "framework/ComInitialization.h"
#include "framework/DiagnosticLog.h"
#include "framework/MessageBoxLog.h"
#include "framework/ModulePath.h"
#include "framework/SafeDllLoading.h"
#include "framework/StringTools.h"
#include "framework/Sha256.h"
#include "framework/TextFormat.h"
#include "framework/UniqueResource.h"
#include "texts/ExitCodes.h"
#include "texts/LocalizedText.h"
#include "uninstaller/ProgressWindow.h"
#include "uninstaller/Uninstaller.h"

#include <shlobj.h>

#include <memory>

namespace {
// Returns an empty string on failure, upon which the plan looks for no shell extension copy
// instead of building a path from nothing.
std::wstring CommonFilesFolder() {
    wchar_t folder[MAX_PATH] = L"";
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES_COMMON, nullptr, SHGFP_TYPE_CURRENT, folder))) return std::wstring();
    return folder;
}
}  // namespace

void UninstallRun::LogStart() const {
    DiagnosticLog::Write(L"command line: " + LogQuote(GetCommandLineW()));
    DiagnosticLog::Write(std::wstring(L"DLL search restricted to the system folder: ") + (IsDllSearchRestricted() ? L"yes" : L"no"));
    DiagnosticLog::Write(std::wstring(L"mode: ") + (options_.checkOnly ? L"check only" : options_.quiet ? L"quiet" : L"with progress window") +
                         (options_.noRestart ? L", /norestart" : L""));
    DiagnosticLog::Write(L"installed folder: " + (options_.installedFolder.empty() ? std::wstring(L"the one install.log names")
                                                                                   : LogQuote(options_.installedFolder)));
    for (const std::wstring& word : options_.ignored) DiagnosticLog::Write(L"ignored on the command line: " + LogQuote(word));
}

bool UninstallRun::MakePlan(const UninstallTexts& texts, const RemovalSafety& safety, UninstallPlan& plan) const {
    const std::wstring logPath = ModuleFolder() + L"\\install.log";
    std::string bytes;
    std::wstring error;
    if (!InstallLogReader::ReadFile(logPath, bytes, error)) {
        DiagnosticLog::Write(L"refused, nothing is removed: " + LogQuote(logPath) + L" " + error);
        return false;
    }
    InstallLogContent content = InstallLogReader(SetupPlaces::ForThisMachine()).Parse(bytes);
    UninstallPlanInput input;
    input.log = &content;
    input.setupKey = SetupRegistryKey::Find(texts.productKeyName);
    input.commonFilesFolder = CommonFilesFolder();
    input.programFolder = ModuleFolder();
    input.installedFolder = options_.installedFolder;
    input.logDigest = Sha256::OfBytes(bytes);
    plan = UninstallPlan::Build(input, safety);
    return !plan.Refused();
}

void UninstallRun::ShowOutcome(const UninstallTexts& texts, bool complete, HWND owner) const {
    // Only the incomplete text is given the log's path, so the user can look up what was left.
    const std::wstring text = complete ? FormatText(texts.succeeded, {texts.productName})
                                       : FormatText(texts.incomplete, {texts.productName, logPath_});
    ShowLoggedMessageBox(owner, text.c_str(), texts.productName.c_str(),
                         MB_OK | MB_SETFOREGROUND | (complete ? MB_ICONINFORMATION : MB_ICONERROR));
}

int UninstallRun::Execute() {
    logPath_ = options_.logPath.empty() ? DiagnosticLog::DefaultPath() : options_.logPath;
    DiagnosticLog::Open(logPath_);
    LogStart();
    if (options_.quiet) SuppressSystemErrorBoxes();
    // Multi-threaded: a single-threaded apartment makes a hidden window, and a quiet run is to
    // touch no desktop at all.
    ComInitialization com(ComInitialization::MultiThreaded);
    const UninstallTexts texts = UninstallTexts::Load();
    const RemovalSafety safety;
    DiagnosticLog::Write(DecimalText(safety.ProtectedFolders().size()) + L" protected folders");

    UninstallPlan plan;
    bool planned = MakePlan(texts, safety, plan);
    if (options_.checkOnly) {
        // Asked before the setup program runs anything of the product's: nothing is removed.
        const int verdict = planned ? kExitSuccess : kExitFatalFailure;
        DiagnosticLog::Write(std::wstring(L"checked: the removal ") + (planned ? L"can go ahead" : L"is refused") +
                             L", exit code " + DecimalText(verdict));
        return verdict;
    }
    std::unique_ptr<ProgressWindow> window;
    if (!options_.quiet) {
        window.reset(new ProgressWindow);
        if (!window->Create(texts.productName, texts.progress, texts.productName, TextModule)) {
            DiagnosticLog::WriteError(L"the progress window could not be created", GetLastError());
            window.reset();
        }
    }
    Uninstaller uninstaller(window.get());
    bool complete = planned && uninstaller.Run(plan);
    const bool restart = complete && uninstaller.RestartNeeded();
    if (!options_.quiet) ShowOutcome(texts, complete, window ? window->Handle() : nullptr);
    const int exitCode = !complete ? kExitFatalFailure : restart ? kExitRestartRequired : kExitSuccess;
    DiagnosticLog::Write(std::wstring(L"finished: ") +
                         (!complete ? L"NOT everything was removed"
                                    : restart ? L"everything was removed or goes at the next restart"
                                              : L"everything was removed") +
                         L", exit code " + DecimalText(exitCode));
    return exitCode;
}
