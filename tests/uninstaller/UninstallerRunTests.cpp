// The real TUninstall.exe, run quietly from a folder of its own on logs in the engine's bytes,
// and the prefix checked afterwards. Every name is the test's own (process id), and the
// resource library beside the program gives the setup key a name of the test's own too.
#include "framework/DiagnosticLog.h"
#include "framework/PathSyntax.h"
#include "framework/UniqueResource.h"
#include "UninstallerTestSupport.h"
#include "texts/ExitCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <shlobj.h>
#include <userenv.h>

namespace {
constexpr DWORD kFatal = kExitFatalFailure;
constexpr DWORD kRestartRequired = kExitRestartRequired;
const std::wstring kUninstallParent = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Tells two test processes on one machine apart, but not two tests of one process: those share
// their registry names, so each fixture has to remove its keys.
std::wstring Id() { return std::to_wstring(GetCurrentProcessId()); }

class UninstallerRunTest : public ::testing::Test {
protected:
    // The folders and names are ready before the body runs, which derives installed_ and created_
    // from scratch_ and then lays out a small product: the installed folder with two files, an
    // empty created folder and the uninstall key.
    UninstallerRunTest()
        : run_(L"run"), scratch_(L"scratch"), keyName_(L"TolvKey" + Id()), company_(L"HollenbyRun" + Id()),
          uninstallKey_(kUninstallParent + L"TolvRun" + Id() + L"_") {
        const std::wstring library = scratch_.File(L"IntallerRes.dll");
        // String 1996 carries the key name between blanks, while SetupKey builds the path without
        // them. The tests that expect the setup key to be found can therefore pass only if the
        // uninstaller drops the blanks.
        EXPECT_TRUE(MakeResourceLibrary(library, {{1996, L" " + keyName_ + L" "}, {2015, L"TolvProduct " + Id()}}));
        // Replaces the medium's library, which the constructor of UninstallerCopy has already put
        // beside the program.
        run_.UseLibrary(library);
        installed_ = scratch_.File(L"Tolvera");
        created_ = scratch_.File(L"Created");
        CreateDirectoryW(installed_.c_str(), nullptr);
        CreateDirectoryW((installed_ + L"\\Help").c_str(), nullptr);
        WriteBytes(installed_ + L"\\marker.txt", "must survive a refusal");
        WriteBytes(installed_ + L"\\Help\\page.txt", "help");
        CreateDirectoryW(created_.c_str(), nullptr);
        // Writing under HKEY_LOCAL_MACHINE takes administrator rights, so without them the fixture
        // already fails here.
        EXPECT_TRUE(WriteRegistryString(uninstallKey_, L"DisplayName", L"TolvRun"));
    }
    // Also runs after a failed assertion, so no key outlives its test. The second company, with
    // "B" at its end, exists in one test only; deleting a tree that isn't there merely returns an
    // error, which is ignored.
    ~UninstallerRunTest() override {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, uninstallKey_.c_str());
        for (const std::wstring& company : {company_, company_ + L"B"})
            RegDeleteTreeW(HKEY_LOCAL_MACHINE, (L"SOFTWARE\\" + company).c_str());
    }

    // What a small installation logs: the installed folder made by the setup program, another
    // created folder, a registry value, the installed folder's uninstaller copy.
    std::vector<std::wstring> ProductEntries(bool withInstalledFolder = true) const {
        std::vector<std::wstring> entries = {
            L"CreateDirectory: \"" + installed_ + L"\" (0)",
            L"CreateDirectory: \"" + installed_ + L"\" created",
            L"CreateDirectory: \"" + created_ + L"\" (0)",
            L"CreateDirectory: \"" + created_ + L"\" created",
            L"WriteRegStr: \"HKEY_LOCAL_MACHINE\\" + uninstallKey_ + L"\" \"DisplayName\"=\"TolvRun\"",
            L"WriteRegDWORD: \"HKEY_LOCAL_MACHINE\\" + uninstallKey_ + L"\" \"Version\"=\"56\"",
        };
        // The "wrote" entry is what ties the log to the installed folder. Without it the
        // uninstaller has to learn the folder from the setup key, and the tests that pass false
        // are about that path.
        if (withInstalledFolder) {
            entries.push_back(L"File: overwriteflag=4, allowskipfilesflag=0, name=\"TUninstall\"");
            entries.push_back(L"File: wrote 341000 to \"" + installed_ + L"\\TUninstall\"");
        }
        return entries;
    }
    // For company C and key name K this is SOFTWARE\C\K\K_Setup. The company is a parameter
    // because the uninstaller is not told it: a test can place the key under one company, under
    // two or under none.
    std::wstring SetupKey(const std::wstring& company) const {
        return L"SOFTWARE\\" + company + L"\\" + keyName_ + L"\\" + keyName_ + L"_Setup";
    }
    void WriteSetupKey(const std::wstring& company, const std::wstring& path) const {
        EXPECT_TRUE(WriteRegistryString(SetupKey(company), L"path", path));
        EXPECT_TRUE(WriteRegistryString(SetupKey(company), L"language", L"1033"));
    }
    // Looks at one thing of each kind the log would undo, and at install.log itself, which a
    // completed run deletes. The context names the round, as most callers loop over many cases.
    void ExpectNothingRemoved(const std::string& context) const {
        EXPECT_TRUE(PathExists(installed_ + L"\\marker.txt")) << context;
        EXPECT_TRUE(PathExists(installed_ + L"\\Help\\page.txt")) << context;
        EXPECT_TRUE(PathExists(created_)) << context;
        EXPECT_TRUE(RegistryValueExists(uninstallKey_, L"DisplayName")) << context;
        EXPECT_TRUE(PathExists(run_.File(L"install.log"))) << context;
        EXPECT_TRUE(run_.LogContains("refused, nothing is removed")) << context << "\n" << run_.Log();
    }
    void ExpectProductRemoved() const {
        EXPECT_FALSE(PathExists(installed_));
        EXPECT_FALSE(PathExists(created_));
        EXPECT_FALSE(RegistryKeyExists(uninstallKey_));
        EXPECT_TRUE(PathExists(scratch_.Path())) << "the folder around the installed one is not the product's";
    }
    // Without this a round whose run wrote no log would be judged by the text of the round before.
    // Folders and registry keys are not restored: a loop whose runs remove them has to make them
    // again itself.
    void StartOver() const {
        DeleteFileW(run_.File(L"install.log").c_str());
        DeleteFileW(run_.LogPath().c_str());
    }

    UninstallerCopy run_;
    TempFolder scratch_;
    std::wstring keyName_;
    std::wstring company_;
    std::wstring uninstallKey_;
    // Filled in the constructor's body, since both are paths inside scratch_.
    std::wstring installed_;
    std::wstring created_;
};

// A folder that must be refused as the installed one, with a label for the failure messages.
struct UnsafeFolder {
    std::wstring what;
    std::wstring folder;
};

// Folders that no product may claim as its own, mostly asked of the running machine. They are its
// real folders, and the tests hand them to a real uninstaller as the one to remove, so the tests
// depend on the refusal; run them on a machine that can be spared when changing those checks.
std::vector<UnsafeFolder> UnsafeFolders(const std::wstring& testFolder, const std::wstring& runFolder) {
    wchar_t windows[MAX_PATH], system[MAX_PATH], users[MAX_PATH], shortPath[MAX_PATH] = L"";
    GetWindowsDirectoryW(windows, MAX_PATH);
    GetSystemDirectoryW(system, MAX_PATH);
    // In and out parameter, counted in characters and not in bytes.
    DWORD length = MAX_PATH;
    GetProfilesDirectoryW(users, &length);
    const std::wstring programFiles = ShellFolder(CSIDL_PROGRAM_FILES);
    std::vector<UnsafeFolder> folders = {
        {L"drive root", L"C:"},
        {L"network share", L"\\\\server\\share"},
        {L"Windows folder", windows},
        {L"system folder", system},
        {L"program files", programFiles},
        {L"common files", ShellFolder(CSIDL_PROGRAM_FILES_COMMON)},
        {L"users folder", users},
        {L"profile folder", ShellFolder(CSIDL_PROFILE)},
        {L"all-users desktop", ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY)},
        {L"temporary folder", PathSyntax::ParentOf(testFolder)},
        {L"the uninstaller's own folder", runFolder},
        {L"relative path", L"Tolvera"},
        {L"dot-dot segments", testFolder + L"\\..\\.."},
    };
    // In a 32-bit process the shell's program files folder is the x86 one, so the 64-bit folder is
    // asked for by its variable. In a 64-bit process this only repeats an entry, which does no
    // harm.
    wchar_t native[MAX_PATH] = L"";
    if (GetEnvironmentVariableW(L"ProgramW6432", native, MAX_PATH)) folders.push_back({L"64-bit program files", native});
    // On a volume without short names the call gives the long path back or fails; there is no
    // alias to test then.
    if (GetShortPathNameW(programFiles.c_str(), shortPath, MAX_PATH) && programFiles != shortPath)
        folders.push_back({L"8.3 alias of program files", shortPath});
    return folders;
}

// The log also holds the true installed folder and other good entries, so the refusal must come
// from checking the whole log before the first undo. As nothing is removed, the fixture's files
// serve every round and StartOver is enough between them.
TEST_F(UninstallerRunTest, AnUnsafeInstalledFolderInTheLogRemovesNothing) {
    for (const UnsafeFolder& unsafe : UnsafeFolders(scratch_.Path(), run_.Folder())) {
        StartOver();
        // The unsafe entry comes first: undone in reverse order it would be the last.
        std::vector<std::wstring> entries = {L"File: wrote 341000 to \"" + unsafe.folder + L"\\TUninstall\""};
        for (const std::wstring& entry : ProductEntries()) entries.push_back(entry);
        run_.WriteLog(entries);
        EXPECT_EQ(run_.RunQuietly(), kFatal) << ToUtf8(unsafe.what);
        ExpectNothingRemoved(ToUtf8(unsafe.what));
    }
}

TEST_F(UninstallerRunTest, AnUnsafeGivenFolderRemovesNothing) {
    for (const UnsafeFolder& unsafe : UnsafeFolders(scratch_.Path(), run_.Folder())) {
        StartOver();
        run_.WriteLog(ProductEntries(false));
        WriteSetupKey(company_, unsafe.folder);
        EXPECT_EQ(run_.RunQuietly(Quote(L"TARGETDIR=" + unsafe.folder)), kFatal) << ToUtf8(unsafe.what);
        ExpectNothingRemoved(ToUtf8(unsafe.what));
        EXPECT_TRUE(RegistryKeyExists(SetupKey(company_))) << ToUtf8(unsafe.what);
    }
}

TEST_F(UninstallerRunTest, ALogThatIsNotTheSetupProgramsRemovesNothing) {
    // The first entry lacks its closing quote, the second is complete but names a registry key
    // that is not the product's, the fourth gives a relative folder and the last has no entry's
    // form at all.
    const std::wstring bad[] = {
        L"CreateDirectory: \"" + created_ + L"\\x created",
        L"WriteRegStr: \"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\" \"DisplayName\"=\"x\"",
        L"CreateShortCut: out: \"" + installed_ + L"\\marker.lnk\", in: \"x \", icon: ,0, sw=0, hk=0",
        L"File: wrote 341000 to \"Tolvera\\TUninstall\"",
        L"This is no install log",
    };
    for (const std::wstring& entry : bad) {
        StartOver();
        std::vector<std::wstring> entries = ProductEntries();
        entries.insert(entries.begin() + 5, entry);
        run_.WriteLog(entries);
        EXPECT_EQ(run_.RunQuietly(), kFatal) << ToUtf8(entry);
        ExpectNothingRemoved(ToUtf8(entry));
        EXPECT_TRUE(run_.LogContains("install.log line 7 is not the setup program's")) << run_.Log();
    }
    StartOver();
    // The length is passed because the bytes contain zeros, at which a plain C string would end.
    // The literal is split so that the E is not read as another digit of the hex escape.
    run_.WriteLogBytes(std::string("\x7f" "ELF\0\0\0binary", 12));
    EXPECT_EQ(run_.RunQuietly(), kFatal);
    ExpectNothingRemoved("binary file");
}

// A plain DeleteFileW fails on a read-only file, so an exit code of 0 shows that the run copes
// with the attributes. They are set last, because the files could not be written into place
// afterwards.
TEST_F(UninstallerRunTest, ReadOnlyHiddenAndNestedFilesAreRemoved) {
    CreateDirectoryW((installed_ + L"\\Locked").c_str(), nullptr);
    WriteBytes(installed_ + L"\\Locked\\readonly.dat", "data");
    WriteBytes(installed_ + L"\\hidden.dat", "data");
    SetFileAttributesW((installed_ + L"\\Locked\\readonly.dat").c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW((installed_ + L"\\Locked").c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW((installed_ + L"\\hidden.dat").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    run_.WriteLog(ProductEntries());
    // An unknown argument is noted in the log and does not change the result.
    EXPECT_EQ(run_.RunQuietly(L"/unknown-word"), 0u) << run_.Log();
    ExpectProductRemoved();
    // Started from elsewhere than the temporary folder: only the log copy goes.
    EXPECT_FALSE(PathExists(run_.File(L"install.log")));
    EXPECT_TRUE(PathExists(run_.File(L"TUninstall.exe")));
    EXPECT_TRUE(PathExists(run_.File(L"IntallerRes.dll")));
    EXPECT_TRUE(run_.LogContains("ignored on the command line: \"/unknown-word\""));
    EXPECT_TRUE(run_.LogContains("exit code 0"));
}

// The two foreign entries stand at the ends of the log and name things that must stay: a file, and
// the folder around the whole product. Acting on either would show, in keep.txt or in the check of
// scratch_ in ExpectProductRemoved.
TEST_F(UninstallerRunTest, EntriesOfOtherKindsAreSkippedAndTheRestIsUndone) {
    const std::wstring keep = scratch_.File(L"keep.txt");
    WriteBytes(keep, "named by an entry of another kind");
    std::vector<std::wstring> entries = ProductEntries();
    entries.insert(entries.begin(), L"Delete: \"" + keep + L"\"");
    entries.push_back(L"RMDir: \"" + scratch_.Path() + L"\"");
    run_.WriteLog(entries);
    EXPECT_EQ(run_.RunQuietly(), 0u) << run_.Log();
    ExpectProductRemoved();
    EXPECT_TRUE(PathExists(keep));
    EXPECT_TRUE(run_.LogContains("install.log line 2 is of another kind, skipped"));
    EXPECT_TRUE(run_.LogContains("is of another kind, skipped: \"RMDir:"));
}

// The installed folder goes with all it holds, but a folder that was merely created goes only when
// empty. Leaving it is a normal outcome, hence exit code 0.
TEST_F(UninstallerRunTest, ACreatedFolderThatHoldsSomethingIsLeftWithoutFailing) {
    WriteBytes(created_ + L"\\user.dwg", "the user's drawing");
    run_.WriteLog(ProductEntries());
    EXPECT_EQ(run_.RunQuietly(), 0u) << run_.Log();
    EXPECT_FALSE(PathExists(installed_));
    EXPECT_TRUE(PathExists(created_ + L"\\user.dwg"));
    EXPECT_TRUE(run_.LogContains("is not empty: left"));
}

// The setup key names a good folder here, and that still doesn't replace the log: without
// install.log the run refuses.
TEST_F(UninstallerRunTest, WithoutInstallLogNothingIsRemoved) {
    WriteSetupKey(company_, installed_);
    EXPECT_EQ(run_.RunQuietly(), kFatal);
    EXPECT_TRUE(PathExists(installed_ + L"\\marker.txt"));
    EXPECT_TRUE(RegistryKeyExists(SetupKey(company_)));
    EXPECT_TRUE(run_.LogContains("refused, nothing is removed"));
}

// The folder comes from TARGETDIR, never from the setup key; the key, and the uninstall entry,
// go with it only when they name that folder (in whatever letter case and spelling).
TEST_F(UninstallerRunTest, TheGivenFolderIsRemovedAndWhatNamesAnotherFolderStays) {
    const std::wstring other = scratch_.File(L"Other Tolvera");
    struct Case {
        const char* what;
        std::wstring given;
        std::wstring keyPath;
        std::wstring entryLocation;
        bool otherProductOfTheCompany;
        bool keyAndEntryGo;
    } cases[] = {
        {"the key names the folder", installed_, installed_, installed_, false, true},
        {"the company has another product", installed_, installed_, L"", true, true},
        {"the key names it in upper case", installed_, Upper(installed_), Upper(installed_), false, true},
        {"given in lower case", Lower(installed_), installed_, installed_, false, true},
        {"the key and the entry name another folder", installed_, other, other, false, false},
    };
    for (const Case& test : cases) {
        CreateDirectoryW(installed_.c_str(), nullptr);
        WriteBytes(installed_ + L"\\tolv.exe", "program");
        CreateDirectoryW(created_.c_str(), nullptr);
        WriteSetupKey(company_, test.keyPath);
        WriteRegistryString(uninstallKey_, L"DisplayName", L"TolvRun");
        if (!test.entryLocation.empty()) WriteRegistryString(uninstallKey_, L"InstallLocation", test.entryLocation);
        if (test.otherProductOfTheCompany) WriteRegistryString(L"SOFTWARE\\" + company_ + L"\\Other", L"x", L"y");
        run_.WriteLog(ProductEntries(false));
        EXPECT_EQ(run_.RunQuietly(Quote(L"TARGETDIR=" + test.given)), 0u) << test.what << "\n" << run_.Log();
        EXPECT_FALSE(PathExists(installed_)) << test.what;
        EXPECT_FALSE(PathExists(created_)) << test.what;
        EXPECT_NE(RegistryKeyExists(SetupKey(company_)), test.keyAndEntryGo) << test.what;
        EXPECT_NE(RegistryValueExists(uninstallKey_, L"DisplayName"), test.keyAndEntryGo) << test.what;
        EXPECT_EQ(RegistryKeyExists(L"SOFTWARE\\" + company_), test.otherProductOfTheCompany || !test.keyAndEntryGo)
            << test.what;
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, (L"SOFTWARE\\" + company_).c_str());
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, uninstallKey_.c_str());
        StartOver();
    }
}

// Asked first, the uninstaller plans and removes nothing: its exit code says whether the removal
// would go ahead.
TEST_F(UninstallerRunTest, ACheckRemovesNothingAndTellsTheVerdict) {
    struct Case {
        const char* what;
        std::wstring extraEntry;
        DWORD exitCode;
    } cases[] = {{"the product's log", L"", 0}, {"a line that is no entry", L"This is no install log", kFatal}};
    for (const Case& test : cases) {
        StartOver();
        std::vector<std::wstring> entries = ProductEntries();
        if (!test.extraEntry.empty()) entries.push_back(test.extraEntry);
        run_.WriteLog(entries);
        EXPECT_EQ(run_.RunQuietly(L"/check " + Quote(L"TARGETDIR=" + installed_)), test.exitCode) << test.what;
        EXPECT_TRUE(PathExists(installed_ + L"\\marker.txt")) << test.what;
        EXPECT_TRUE(PathExists(created_)) << test.what;
        EXPECT_TRUE(RegistryValueExists(uninstallKey_, L"DisplayName")) << test.what;
        EXPECT_TRUE(PathExists(run_.File(L"install.log"))) << test.what;
        EXPECT_TRUE(run_.LogContains(test.exitCode == 0 ? "checked: the removal can go ahead" : "checked: the removal is refused"))
            << run_.Log();
    }
}

// A log whose entries name another folder than the one given is that folder's log.
TEST_F(UninstallerRunTest, ALogOfAnotherFolderRemovesNothing) {
    run_.WriteLog(ProductEntries());
    const std::wstring other = scratch_.File(L"Other Tolvera");
    EXPECT_EQ(run_.RunQuietly(Quote(L"TARGETDIR=" + other)), kFatal);
    ExpectNothingRemoved("another folder given");
    EXPECT_TRUE(run_.LogContains("it is another installation's log")) << run_.Log();
}

// Killed part-way, a removal leaves the installed folder's record of the installation: those
// files go after everything else, so a second run still finds the installation and finishes.
TEST_F(UninstallerRunTest, TheInstallationsOwnFilesGoLast) {
    for (const wchar_t* name : {L"TUninstall", L"install.log", L"install.record", L"tolv.exe"})
        WriteBytes(installed_ + L"\\" + name, "the installation's");
    run_.WriteLog(ProductEntries());
    EXPECT_EQ(run_.RunQuietly(), 0u) << run_.Log();
    ExpectProductRemoved();
    const std::string log = run_.Log();
    size_t lastOther = 0;
    for (const char* other : {"marker.txt", "page.txt", "tolv.exe", "value DisplayName"}) {
        size_t at = log.rfind(other);
        ASSERT_NE(at, std::string::npos) << other << "\n" << log;
        lastOther = std::max(lastOther, at);
    }
    for (const wchar_t* last : {L"TUninstall", L"install.record", L"install.log"}) {
        size_t at = log.find("removed file " + ToUtf8(LogQuote(installed_ + L"\\" + last)));
        ASSERT_NE(at, std::string::npos) << ToUtf8(last) << "\n" << log;
        EXPECT_GT(at, lastOther) << ToUtf8(last) << " was removed before the rest";
    }
}

// Neither no setup key nor two of them settles the folder, even though both name the same one. The
// run then undoes the other entries, leaves the installed folder and the setup keys alone, and
// reports failure.
TEST_F(UninstallerRunTest, AnUnknownInstalledFolderFailsButTheRestIsUndone) {
    struct Case {
        const char* what;
        int companies;
    } cases[] = {{"no setup key", 0}, {"two companies with the setup key", 2}};
    for (const Case& test : cases) {
        // Undone by the round before, so made again. The installed folder needs no such care, as
        // it survives both rounds.
        CreateDirectoryW(created_.c_str(), nullptr);
        WriteRegistryString(uninstallKey_, L"DisplayName", L"TolvRun");
        if (test.companies == 2) {
            WriteSetupKey(company_, installed_);
            WriteSetupKey(company_ + L"B", installed_);
        }
        run_.WriteLog(ProductEntries(false));
        EXPECT_EQ(run_.RunQuietly(), kFatal) << test.what;
        EXPECT_TRUE(PathExists(installed_ + L"\\marker.txt")) << test.what;
        EXPECT_FALSE(PathExists(created_)) << test.what;
        EXPECT_FALSE(RegistryKeyExists(uninstallKey_)) << test.what;
        EXPECT_TRUE(run_.LogContains("the installed folder is not known")) << test.what;
        if (test.companies == 2) {
            EXPECT_TRUE(RegistryKeyExists(SetupKey(company_)));
            EXPECT_TRUE(RegistryKeyExists(SetupKey(company_ + L"B")));
        }
        StartOver();
    }
}

// Schedules a removal at the next restart: the machine's list is shared.
TEST_F(UninstallerRunTest, AFileHeldOpenGoesAtTheNextRestartAndTheRunAsksForIt) {
    const std::wstring held = installed_ + L"\\tolv.exe";
    WriteBytes(held, "a running program");
    run_.WriteLog(ProductEntries());
    {
        HeldFile holder(held);
        ASSERT_TRUE(holder.IsHeld());
        EXPECT_EQ(run_.RunQuietly(), kRestartRequired) << run_.Log();
        EXPECT_TRUE(PathExists(held));
        EXPECT_FALSE(PathExists(installed_ + L"\\marker.txt"));
        EXPECT_FALSE(PathExists(installed_ + L"\\Help"));
        EXPECT_TRUE(PendingRemovals::Contains(held));
    }
    // The rest of the log is still undone.
    EXPECT_FALSE(PathExists(created_));
    EXPECT_FALSE(RegistryKeyExists(uninstallKey_));
    EXPECT_TRUE(run_.LogContains("is removed at the next restart"));
    EXPECT_TRUE(run_.LogContains("everything was removed or goes at the next restart, exit code 3010")) << run_.Log();
    PendingRemovals::ForgetBelow(scratch_.Path());
}

// The removal's copy runs in the temporary folder: its helpers go, itself at the next restart.
// The installed folder lies in that temporary folder too: a profile's content may go only there.
TEST_F(UninstallerRunTest, RunFromTheTemporaryFolderRemovesItsHelpers) {
    const std::wstring installed = run_.File(L"Tolvera");
    CreateDirectoryW(installed.c_str(), nullptr);
    WriteBytes(installed + L"\\tolv.exe", "program");
    run_.WriteLog({L"CreateDirectory: \"" + installed + L"\" created",
                   L"WriteRegStr: \"HKEY_LOCAL_MACHINE\\" + uninstallKey_ + L"\" \"DisplayName\"=\"TolvRun\"",
                   L"File: wrote 341000 to \"" + installed + L"\\TUninstall\""});
    wchar_t savedTemp[MAX_PATH] = L"", savedTmp[MAX_PATH] = L"";
    GetEnvironmentVariableW(L"TEMP", savedTemp, MAX_PATH);
    GetEnvironmentVariableW(L"TMP", savedTmp, MAX_PATH);
    SetEnvironmentVariableW(L"TEMP", run_.Folder().c_str());
    SetEnvironmentVariableW(L"TMP", run_.Folder().c_str());
    ChildProcess uninstaller;
    const bool started = uninstaller.Start(Quote(run_.File(L"TUninstall.exe")) + L" /norestart /quiet");
    SetEnvironmentVariableW(L"TEMP", savedTemp);
    SetEnvironmentVariableW(L"TMP", savedTmp);
    ASSERT_TRUE(started);
    const DWORD exitCode = uninstaller.Wait(120000) ? uninstaller.ExitCode() : ~0u;
    const std::string log = ReadBytes(run_.File(L"TUninstall.log"));  // the default place
    EXPECT_EQ(exitCode, 0u) << log;
    EXPECT_FALSE(PathExists(installed));
    EXPECT_FALSE(RegistryKeyExists(uninstallKey_));
    EXPECT_FALSE(PathExists(run_.File(L"install.log")));
    EXPECT_FALSE(PathExists(run_.File(L"IntallerRes.dll")));
    EXPECT_TRUE(PendingRemovals::Contains(run_.File(L"TUninstall.exe")));
    EXPECT_NE(log.find("is removed at the next restart"), std::string::npos) << log;
    PendingRemovals::ForgetBelow(run_.Folder());
}
}  // namespace
