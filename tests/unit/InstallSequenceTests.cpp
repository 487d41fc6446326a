// The install sequence on its worker thread, proven by the messages a stand-in page receives
// and by what the medium's programs recorded. Each test installs the sample product for real
// into a folder of its own and removes it again.
#include "config/InstallRequest.h"
#include "config/SetupConfig.h"
#include "config/SetupEnvironment.h"
#include "engine/ChildExitCodes.h"
#include "engine/InstallSequence.h"
#include "engine/InstallThread.h"
#include "engine/ProgressMessages.h"
#include "engine/UninstallRegistration.h"
#include "framework/UniqueResource.h"
#include "pages/ProgressPageSink.h"
#include "MessageBoxResponder.h"
#include "ProgressRecorder.h"
#include "SampleProduct.h"

#include <gtest/gtest.h>

namespace {
// Short names for the expected message lists. A step that succeeds gives the pair B, D; a step
// that fails leaves a B without its D.
constexpr UINT B = WM_INSTALL_STEP_BEGIN;
constexpr UINT D = WM_INSTALL_STEP_DONE;


class InstallSequenceTest : public ::testing::Test {
protected:
    // The target lies beside the medium's folder, not in it, so installed files never mix with the
    // medium's. The product is removed here as well as in the destructor because an aborted run
    // may have left its files and registry keys.
    InstallSequenceTest() : medium_(L"sequence"), journal_(medium_.File(L"journal.txt")) {
        target_ = medium_.Path() + L"-target";
        RemoveSampleProduct(target_);
        SetupFolderPath = medium_.Path();
        ResetChildResults();
    }
    ~InstallSequenceTest() override {
        // The variables belong to the whole test process. Clearing them here also covers a test
        // that an ASSERT ended before its own clean-up, so the next test's programs do not inherit
        // a failure code.
        for (const wchar_t* name : kStubExitVariables) SetEnvironmentVariableW(name, nullptr);
        RemoveSampleProduct(target_);
        SetupFolderPath.clear();
        ResetChildResults();
    }
    // The exit codes the medium's stand-in programs are told to end with in these tests.
    static constexpr const wchar_t* kStubExitVariables[] = {
        L"TOLV_STUB_EXIT_TOLV_LOCAL", L"TOLV_STUB_EXIT_TOLV_HELP", L"TOLV_STUB_EXIT_VCREDIST_X86_10",
        L"TOLV_STUB_EXIT_VCREDIST_X64_10", L"TOLV_STUB_EXIT_KVRINST_X86", L"TOLV_STUB_EXIT_DAVEVARIVEZID",
        L"TOLV_STUB_EXIT_WRITEREGISTER_X64"};

    // Reads the configuration as start-up does and asks for an installation into the test's
    // folder on a 64-bit Windows, then writes the setup key as the progress page does.
    void Configure(const std::string& setupKeys, const std::string& components, int wow64, int maintenanceChoice) {
        // The setupKeys text is joined on before any component section, so its lines fall under
        // [SETUP]. Each of its lines must bring its own line break, or the next section header
        // would be glued to it.
        medium_.WriteSetupIni("[SETUP]\r\nCOMPANYNAME=Hollenby\r\nWOW64=" + std::to_string(wow64) + "\r\n" + setupKeys +
                              components);
        ASSERT_EQ(CGlobalUtils::ReadSetupConfigFrom(medium_.File(L"Setup.ini")), 1);
        ChooseTargetDir(target_);  // the record, the manifest and the uninstall entry read it
        // The request is taken after the configuration was read and the target chosen. Its
        // destination and maintenance choice are then set by hand, which is how a test picks a
        // fresh install (0), a reinstall (2) or a removal (3) whatever the machine holds.
        request_ = CurrentInstallRequest(false, false);
        request_.destination = target_;
        request_.maintenanceChoice = maintenanceChoice;
        machine_.setupFolder = medium_.Path();
        machine_.windows64 = true;
        machine_.windowsInstallerRegistered = true;
        CGlobalUtils::WriteSetupRegistryKey(request_);
    }

    // Starts the worker as the progress page does and collects its messages to the end.
    std::vector<UINT> RunWorker() { return RunWorker(page_); }
    // The same with a page of the caller's, one per installation where a test runs several.
    std::vector<UINT> RunWorker(ProgressRecorder& page) {
        CInstallThread* worker = AfxBeginThread<CInstallThread>();
        EXPECT_NE(worker, nullptr);
        if (!worker) return {};
        DWORD id = worker->ThreadId();
        CProgressPageSink sink(page.Window());
        // The worker must have its request, machine and sink before WM_INSTALL_START is posted,
        // since it may begin at once. The sink lives in this call's frame, so waiting for the end
        // message keeps it in being while the installation runs.
        worker->Prepare(request_, machine_, sink);
        EXPECT_TRUE(PostThreadMessageW(id, WM_INSTALL_START, 0, reinterpret_cast<LPARAM>(page.Window())));
        // The worker reports to a window owned by this thread, so the messages must be pumped
        // here. Either ending stops the wait, which is limited to 180000 ms, three minutes, so a
        // hanging installation fails the test.
        EXPECT_TRUE(page.PumpUntil(WM_INSTALL_DONE, WM_INSTALL_FAILED, 180000));
        PostThreadMessageW(id, WM_QUIT, 0, 0);
        Sleep(100);
        return page.Drain();
    }

    // True for files and folders alike; a failed query of any kind counts as not there.
    bool Exists(const std::wstring& path) const { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

    // Members are built in the order of declaration: journal_ takes its path from medium_, so
    // medium_ must stay above it.
    MediumCopy medium_;
    ProgramJournal journal_;
    std::wstring target_;
    ProgressRecorder page_;
    InstallRequest request_;
    InstallMachine machine_;
};

TEST_F(InstallSequenceTest, RemoveChoiceEndsAtOnce) {
    // Choice 3 gives a begin and a done message with no step between them, and the target folder
    // is not even created.
    Configure("", "", 0, 3);
    EXPECT_EQ(RunWorker(), (std::vector<UINT>{WM_INSTALL_BEGIN, WM_INSTALL_DONE}));
    EXPECT_TRUE(journal_.Lines().empty());
    EXPECT_FALSE(Exists(target_));
}

TEST_F(InstallSequenceTest, FreshInstallOf32BitBuildOn64BitWindows) {
    // The one component has check=0, so it adds neither a step pair nor a journal line. The pairs
    // are 2 + 1 + 4 + 1 = 8.
    Configure("", "[packnum]\r\ncount=1\r\n[sub1]\r\npackage=doconv_setup.exe\r\ncheck=0\r\n", 0, 0);
    // Both runtimes, the parser package, four sub-installers and the closing step.
    EXPECT_EQ(RunWorker(), (std::vector<UINT>{WM_INSTALL_BEGIN, B, D, B, D, B, D, B, D, B, D, B, D, B, D, B, D,
                                              WM_INSTALL_DONE}));
    const std::wstring s = medium_.Path();
    // Nine programs are recorded for eight pairs. The parser package leaves no line of its own,
    // and the last three programs run without a pair of theirs. The side component gets the folder
    // after /D= without quotes, while program paths are always quoted.
    std::vector<std::wstring> expected = {
        L"\"" + s + L"\\Msi\\vcredist_x86_10.exe\" -q -norestart",
        L"\"" + s + L"\\Msi\\vcredist_x64_10.exe\" -q -norestart",
        L"\"" + s + L"\\files\\tolv_global.exe\" -passive -norestart",
        L"\"" + s + L"\\files\\tolv_local.exe\" -passive -norestart",
        L"\"" + s + L"\\files\\tolv_help.exe\" -passive -norestart",
        L"\"" + s + L"\\files\\tolv_encryption.exe\" -passive -norestart",
        L"\"" + s + L"\\files\\kvrinst_x86.exe\" /S /D=" + target_,
        L"\"" + target_ + L"\\tolv.exe\" -Regserver -nologo",
        L"\"" + target_ + L"\\DaveVarivezid.exe\"",
    };
    EXPECT_EQ(journal_.Lines(), expected);

    for (const wchar_t* file : {L"tolv.exe", L"dwgthumb.dll", L"DaveVarivezid.exe", L"doconv.exe", L"Website.url",
                                L"kvrunist.exe", L"Setup.exe", L"IntallerRes.dll", L"Setup.ini", L"install.log"})
        EXPECT_TRUE(Exists(target_ + L"\\" + file)) << ToUtf8(file);
    EXPECT_TRUE(Exists(CommonFilesFolder() + L"\\Hollenby\\dwgthumb.dll"));
    EXPECT_TRUE(Exists(CommonDesktopFolder() + L"\\Tolvera2019.lnk"));
    UniqueRegKey shellExtension, automation, entry;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\CLSID\\{35A20BDF-25B4-4BA7-9FA7-6F855FD66A99}\\InprocServer32",
                            0, KEY_READ, shellExtension.Put()),
              ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\Tolvera.Application\\CLSID", 0, KEY_READ, automation.Put()),
              ERROR_SUCCESS);
    // The configuration sets no language, so the key name ends with the bare underscore.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tolvera2019_", 0,
                            KEY_READ, entry.Put()),
              ERROR_SUCCESS);
    // On a fresh install the choice of workspace is the finish page's to write.
    wchar_t classic[8] = L"";
    // The default "none" comes back only when the key is absent, which tells "not written" apart
    // from a written 0.
    GetPrivateProfileStringW(L"SETUP", L"CLASSIC", L"none", classic, 8, (target_ + L"\\Setup.ini").c_str());
    EXPECT_STREQ(classic, L"none");
    // The default 7 is no value the installer is given here, so reading 0 proves that check is
    // really in the file.
    EXPECT_EQ(GetPrivateProfileIntW(L"sub1", L"check", 7, (target_ + L"\\Setup.ini").c_str()), 0u);

    std::string log = ReadBytes(target_ + L"\\install.log");
    const std::string commonFiles = ToUtf8(CommonFilesFolder()) + "\\Hollenby";
    const std::string destination = ToUtf8(target_);
    // Being found at position 0 means that the log starts with these entries. Each entry is
    // preceded by its line break, CR CR LF, so the log's first bytes are a break. A folder has two
    // entries, one with "(0)" and one with "created".
    EXPECT_EQ(log.find("\r\r\nCreateDirectory: \"" + destination + "\" (0)\r\r\nCreateDirectory: \"" + destination +
                       "\" created\r\r\nCreateDirectory: \"" + commonFiles + "\" (0)\r\r\nCreateDirectory: \"" + commonFiles +
                       "\" created\r\r\nWriteRegStr: "),
              0u)
        << log;
    EXPECT_NE(log.find("\r\r\nFile: wrote 341000 to \"" + ToUtf8(target_) + "\\TUninstall\""), std::string::npos);
}

TEST_F(InstallSequenceTest, ReinstallOf64BitBuildRunsTheSideComponentFirstAndTheSettingsTool) {
    // A reinstall (2) of the 64-bit build. The first component is chosen and holds two items, an
    // MSI package and a program, and each gets a step pair; the second has check=0 and gets none.
    // That makes 1 + 1 + 2 + 2 + 2 + 1 = 9 pairs.
    Configure("CLASSIC=1\r\nNUM=44\r\n",
              "[packnum]\r\ncount=2\r\n[sub1]\r\npackage=symbols.msi;doconv_setup.exe\r\ncheck=1\r\n"
              "[sub2]\r\npackage=samples_setup.exe\r\ncheck=0\r\n",
              1, 2);
    // The x64 runtime, the x64 parser package, two sub-installers, two items, two sub-installers, the end.
    EXPECT_EQ(RunWorker(), (std::vector<UINT>{WM_INSTALL_BEGIN, B, D, B, D, B, D, B, D, B, D, B, D, B, D, B, D, B, D,
                                              WM_INSTALL_DONE}));
    // Index 1 is the second program started: only the runtime's installer comes before the side
    // component, which on a fresh install runs after all sub-installers.
    EXPECT_EQ(journal_.IndexOf(L"kvrinst_x64.exe\" /S /D="), 1);
    EXPECT_LT(journal_.IndexOf(L"kvrinst_x64.exe"), journal_.IndexOf(L"tolv_global.exe"));
    // The component's items run in the middle of the sub-installers, after tolv_local.exe and
    // before tolv_help.exe.
    EXPECT_LT(journal_.IndexOf(L"tolv_local.exe"), journal_.IndexOf(L"doconv_setup.exe"));
    EXPECT_LT(journal_.IndexOf(L"doconv_setup.exe"), journal_.IndexOf(L"tolv_help.exe"));
    EXPECT_EQ(journal_.IndexOf(L"vcredist_x86_10.exe"), -1);
    EXPECT_EQ(journal_.IndexOf(L"samples_setup.exe"), -1);
    // The whole argument list is matched and must occur exactly once. NUM=44 comes from the
    // configuration, and lang= is empty because no language was set.
    EXPECT_EQ(journal_.LinesWith(L"WriteRegister_x64.exe\" lang= TARGETDIR=\"" + target_ +
                                 L"\" PRODUCTNAME=\"Tolvera2019\" VERSION=18.0 PLATFORM=x64 NUM=44 WorkspaceName=0 "
                                 L"COMPANYNAME=\"Hollenby\" PRODUCTREG=\"Tolvera\" -q")
                  .size(),
              1u);
    // The installed Setup.ini carries the chosen values; 7 would mean that a key is missing.
    EXPECT_EQ(GetPrivateProfileIntW(L"SETUP", L"CLASSIC", 7, (target_ + L"\\Setup.ini").c_str()), 1u);
    EXPECT_EQ(GetPrivateProfileIntW(L"sub1", L"check", 7, (target_ + L"\\Setup.ini").c_str()), 1u);
    EXPECT_EQ(GetPrivateProfileIntW(L"sub2", L"check", 7, (target_ + L"\\Setup.ini").c_str()), 0u);
}

// Three items are tried: a package that is not on the medium, a name ending in .EXE that is handed
// to Windows Installer, and a real program. The first two fail with a box each, and the third must
// still run.
TEST_F(InstallSequenceTest, FailedComponentPackageIsNotFatal) {
    // b.EXE is a package name, not a program: the test for ".exe" is case-sensitive.
    Configure("", "[packnum]\r\ncount=1\r\n[sub1]\r\npackage=missing.msi;b.EXE;samples_setup.exe\r\ncheck=1\r\n", 0, 0);
    // The worker's boxes stop it until they are answered, so the responder has to be in place
    // before the worker starts. Two boxes are expected, one for each failed package.
    MessageBoxResponder responder(IDOK, 2);
    std::vector<UINT> messages = RunWorker();
    ASSERT_TRUE(responder.Finish());
    const std::wstring msi = medium_.Path() + L"\\Msi\\";
    std::wstring lowered = msi;
    // The box shows the package's whole path in lower case, so b.EXE appears as b.exe. The
    // expected text has to be lowered the same way.
    CharLowerBuffW(&lowered[0], static_cast<DWORD>(lowered.size()));
    EXPECT_EQ(responder.Box(0).text, lowered + L"missing.msiMsi Install Failed!");
    EXPECT_EQ(responder.Box(1).text, lowered + L"b.exeMsi Install Failed!");
    EXPECT_EQ(messages.back(), WM_INSTALL_DONE);
    // Both failed packages send their begin message but no done message, so the difference is 2
    // although the installation ends well.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), B) - std::count(messages.begin(), messages.end(), D), 2);
    EXPECT_GE(journal_.IndexOf(L"samples_setup.exe\" -passive -norestart"), 0);
}

// The first box names the missing file and the second tells that the installation failed. The
// later sub-installer must not have run, and Setup.exe, which is copied in the closing step, must
// not be in the target.
TEST_F(InstallSequenceTest, MissingSubInstallerShowsBothBoxesAndFails) {
    medium_.Remove(L"files\\tolv_help.exe");
    Configure("", "", 0, 0);
    MessageBoxResponder responder(IDOK, 2);
    std::vector<UINT> messages = RunWorker();
    ASSERT_TRUE(responder.Finish());
    EXPECT_EQ(responder.Box(0).text, L"File :'" + medium_.File(L"files\\tolv_help.exe") + L"' does not exist!");
    EXPECT_EQ(responder.Box(1).caption, L"Tolvera2019");
    EXPECT_EQ(responder.Box(1).text, L"tolv_help.exe,Failed to install,Please reinstall!");
    EXPECT_EQ(messages.back(), WM_INSTALL_FAILED);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), WM_INSTALL_DONE), 0);
    EXPECT_EQ(journal_.IndexOf(L"tolv_encryption.exe"), -1);
    EXPECT_FALSE(Exists(target_ + L"\\Setup.exe"));
}

// Unlike a component's package, the parser package stops the installation when it fails.
TEST_F(InstallSequenceTest, Failed64BitParserPackageIsFatal) {
    medium_.Replace(L"Msi\\msxml6_x64.msi", BuildFolder() + L"\\test-packages\\failing.msi");
    Configure("", "", 1, 0);
    // Windows Installer may show the package's own launch-condition message first.
    MessageBoxResponder responder(IDOK, MessageBoxResponder::kEveryBox);
    std::vector<UINT> messages = RunWorker();
    ASSERT_TRUE(responder.Finish());
    // Windows Installer may put boxes of its own in front, so the two expected ones are counted
    // from the end of the list.
    ASSERT_GE(responder.Count(), 2u);
    std::wstring lowered = medium_.File(L"Msi\\msxml6_x64.msi");
    CharLowerBuffW(&lowered[0], static_cast<DWORD>(lowered.size()));
    EXPECT_EQ(responder.Box(responder.Count() - 2).text, lowered + L"Msi Install Failed!");
    EXPECT_EQ(responder.Box(responder.Count() - 1).text, L"msxml6_x64.msi,Failed to install,Please reinstall!");
    // The runtime's pair is complete, the parser package only began, and the failure follows at
    // once.
    EXPECT_EQ(messages, (std::vector<UINT>{WM_INSTALL_BEGIN, B, D, B, WM_INSTALL_FAILED}));
    EXPECT_EQ(journal_.IndexOf(L"tolv_global.exe"), -1);
}

TEST_F(InstallSequenceTest, FailedInstallationIsRolledBackByTheUninstaller) {
    // The product's program is broken, so its registration fails after the shell extension's.
    medium_.Break(L"files\\payload\\tolv_global\\tolv.exe");
    // The sub-installers succeed and unpack the broken program. The failure comes only in the
    // closing step, so there are already files and registry entries to take back.
    Configure("", "", 0, 0);
    MessageBoxResponder responder(IDOK);
    std::vector<UINT> messages = RunWorker();
    ASSERT_TRUE(responder.Finish());
    EXPECT_EQ(responder.Box().text, L"tolv.exe,Failed to Register,Please reinstall!");
    ASSERT_EQ(messages.back(), WM_INSTALL_FAILED);
    // These two are checked to exist first. Without that, finding them gone further down could
    // also mean that they were never installed.
    ASSERT_TRUE(Exists(target_ + L"\\install.log"));
    ASSERT_TRUE(Exists(CommonFilesFolder() + L"\\Hollenby\\dwgthumb.dll"));

    // What the progress page does on failure: the log goes beside the uninstaller, which runs quietly.
    EXPECT_EQ(CGlobalUtils::ReportInstallFailure(), 1);
    // The wait that follows ends as soon as no such process exists, so it would pass at once if
    // the uninstaller had not started yet. The pause gives it time to appear.
    Sleep(500);
    ASSERT_TRUE(WaitUntilNoProcessNamed(L"TUninstall.exe", 60000));
    EXPECT_FALSE(Exists(target_));
    EXPECT_FALSE(Exists(CommonFilesFolder() + L"\\Hollenby"));
    // The copy of the log that was placed on the medium for the uninstaller must be gone as well.
    EXPECT_FALSE(Exists(medium_.File(L"install.log")));
    UniqueRegKey key;
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Hollenby", 0, KEY_READ, key.Put()), ERROR_SUCCESS);
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\CLSID\\{35A20BDF-25B4-4BA7-9FA7-6F855FD66A99}", 0,
                            KEY_READ, key.Put()),
              ERROR_SUCCESS);
}

TEST_F(InstallSequenceTest, ErrorCodeOfAFatalStepsProgramFailsTheInstallation) {
    struct Case {
        const wchar_t* variable;
        const wchar_t* code;
        int wow64;
        int maintenanceChoice;
        bool fails;
        const wchar_t* box;
        const wchar_t* notRunAfter;
    } cases[] = {
        {L"TOLV_STUB_EXIT_TOLV_LOCAL", L"1603", 0, 0, true, L"tolv_local.exe", L"tolv_help.exe"},
        {L"TOLV_STUB_EXIT_VCREDIST_X86_10", L"1603", 0, 0, true, L"vcredist_x86_10.exe", L"vcredist_x64_10.exe"},
        {L"TOLV_STUB_EXIT_WRITEREGISTER_X64", L"2", 1, 2, true, L"WriteRegister_x64.exe", nullptr},
        // A newer runtime already on the machine is what the runtime's installer wanted.
        {L"TOLV_STUB_EXIT_VCREDIST_X86_10", L"1638", 0, 0, false, nullptr, nullptr},
        {L"TOLV_STUB_EXIT_VCREDIST_X64_10", L"1638", 0, 0, false, nullptr, nullptr},
    };
    // Each round is an installation of its own with a fresh responder and page, so boxes and
    // messages of one case cannot count for the next.
    for (const Case& test : cases) {
        const std::string what = ToUtf8(std::wstring(test.variable) + L"=" + test.code);
        SetEnvironmentVariableW(test.variable, test.code);
        Configure("", "", test.wow64, test.maintenanceChoice);
        MessageBoxResponder responder(IDOK, MessageBoxResponder::kEveryBox);
        ProgressRecorder page;
        std::vector<UINT> messages = RunWorker(page);
        ASSERT_TRUE(responder.Finish()) << what;
        if (test.fails) {
            // Exactly one box: the engine tells a failed program once, and the program's file was
            // there, so no box about a missing file comes first.
            ASSERT_EQ(responder.Count(), 1u) << what;
            EXPECT_EQ(responder.Box().caption, L"Tolvera2019") << what;
            EXPECT_EQ(responder.Box().text, std::wstring(test.box) + L",Failed to install,Please reinstall!") << what;
            EXPECT_EQ(messages.back(), WM_INSTALL_FAILED) << what;
            if (test.notRunAfter) {
                EXPECT_EQ(journal_.IndexOf(test.notRunAfter), -1) << what;
            }
            // A failed installation must not be listed as installed. This holds even for
            // WriteRegister_x64.exe, whose failure comes after the sub-installers have done their
            // work.
            UniqueRegKey entry;
            EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tolvera2019_", 0,
                                    KEY_READ, entry.Put()),
                      ERROR_SUCCESS)
                << what;
        } else {
            EXPECT_EQ(responder.Count(), 0u) << what;
            EXPECT_EQ(messages.back(), WM_INSTALL_DONE) << what;
        }
        SetEnvironmentVariableW(test.variable, nullptr);
        // The next round needs a clean machine and an empty journal. Otherwise a line from this
        // round, such as tolv_help.exe, would be found by the next round's check that the program
        // did not run.
        RemoveSampleProduct(target_);
        DeleteFileW(medium_.File(L"journal.txt").c_str());
    }
}

TEST_F(InstallSequenceTest, RestartCodesAreSuccessesThatTheRunRemembers) {
    // 3010 is the Windows Installer code for a success that needs a restart.
    SetEnvironmentVariableW(L"TOLV_STUB_EXIT_TOLV_HELP", L"3010");
    Configure("", "", 0, 0);
    std::vector<UINT> messages = RunWorker();
    EXPECT_EQ(messages.back(), WM_INSTALL_DONE);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), WM_INSTALL_FAILED), 0);
    EXPECT_TRUE(RestartNeeded);
    // This sub-installer comes after the one that asked for the restart, so finding it shows that
    // the run went on.
    EXPECT_GE(journal_.IndexOf(L"tolv_encryption.exe"), 0);
    EXPECT_TRUE(Exists(target_ + L"\\Help\\Tolvera.txt"));
    EXPECT_TRUE(ChildWarnings().empty());
}

// Both programs fail, yet no box is shown and the installation ends well. The codes are only
// collected as warnings, in the order in which the programs ran, and they do not count as a wish
// for a restart.
TEST_F(InstallSequenceTest, ErrorCodesOfTheSideComponentAndTheUsageToolAreWarnings) {
    SetEnvironmentVariableW(L"TOLV_STUB_EXIT_KVRINST_X86", L"2");
    SetEnvironmentVariableW(L"TOLV_STUB_EXIT_DAVEVARIVEZID", L"5");
    Configure("", "", 0, 0);
    MessageBoxResponder responder(IDOK, MessageBoxResponder::kEveryBox);
    std::vector<UINT> messages = RunWorker();
    ASSERT_TRUE(responder.Finish());
    EXPECT_EQ(responder.Count(), 0u);
    EXPECT_EQ(messages.back(), WM_INSTALL_DONE);
    EXPECT_EQ(ChildWarnings(), (std::vector<std::wstring>{L"kvrinst_x86.exe (exit code 2)", L"DaveVarivezid.exe (exit code 5)"}));
    EXPECT_FALSE(RestartNeeded);
}

// The setup files are copied one after another. Setup.exe comes before the missing file and stays
// in the target, while TUninstall and the registrations come later and must not be reached.
TEST_F(InstallSequenceTest, SetupFileThatCannotBeCopiedFailsTheInstallation) {
    medium_.Remove(L"IntallerRes.dll");
    Configure("", "", 0, 0);
    MessageBoxResponder responder(IDOK);
    std::vector<UINT> messages = RunWorker();
    ASSERT_TRUE(responder.Finish());
    EXPECT_EQ(responder.Box().text, L"IntallerRes.dll,Failed to install,Please reinstall!");
    EXPECT_EQ(messages.back(), WM_INSTALL_FAILED);
    EXPECT_TRUE(Exists(target_ + L"\\Setup.exe")) << "the copies before it were made";
    EXPECT_FALSE(Exists(target_ + L"\\TUninstall"));
    EXPECT_EQ(journal_.IndexOf(L"-Regserver"), -1);
}

TEST_F(InstallSequenceTest, LostInstallLogEntryFailsTheInstallation) {
    // Something that is no file stands where the log goes, so the first entry cannot be written.
    ASSERT_TRUE(CreateDirectoryW(target_.c_str(), nullptr));
    // A folder of that name cannot be opened as a file for writing. The target is created first
    // because CreateDirectoryW makes only the last folder of a path.
    ASSERT_TRUE(CreateDirectoryW((target_ + L"\\install.log").c_str(), nullptr));
    Configure("", "", 0, 0);
    MessageBoxResponder responder(IDOK);
    std::vector<UINT> messages = RunWorker();
    ASSERT_TRUE(responder.Finish());
    EXPECT_EQ(responder.Box().text, L"install.log,Failed to install,Please reinstall!");
    EXPECT_EQ(messages.back(), WM_INSTALL_FAILED);
    // The lost entry is noticed before the registrations, so the product's program was never
    // started to register itself.
    EXPECT_EQ(journal_.IndexOf(L"-Regserver"), -1);
}

TEST_F(InstallSequenceTest, InstallLogEntryLostAfterTheRegistrationsFailsTheInstallation) {
    // The usage tool runs after the first check of the log and before the uninstall entry's log
    // lines: from while it runs, install.log is held open for reading only, so those lines are
    // lost (reading it stays possible).
    SetEnvironmentVariableW(L"TOLV_STUB_SLEEP_DAVEVARIVEZID", L"3000");
    Configure("", "", 0, 0);
    MessageBoxResponder responder(IDOK);
    // The steps of RunWorker are repeated here because the test has to act while the worker is
    // still running, and RunWorker returns only at the end.
    CInstallThread* worker = AfxBeginThread<CInstallThread>();
    ASSERT_NE(worker, nullptr);
    const DWORD id = worker->ThreadId();
    CProgressPageSink sink(page_.Window());
    worker->Prepare(request_, machine_, sink);
    ASSERT_TRUE(PostThreadMessageW(id, WM_INSTALL_START, 0, reinterpret_cast<LPARAM>(page_.Window())));
    const std::wstring log = target_ + L"\\install.log";
    bool usageToolRuns = false;
    // Looks at the journal every 50 ms for up to two minutes. The usage tool writes its line and
    // stays for 3000 ms, which leaves time to open the log before the worker goes on.
    for (DWORD start = GetTickCount(); !usageToolRuns && GetTickCount() - start < 120000; Sleep(50))
        usageToolRuns = journal_.IndexOf(L"DaveVarivezid.exe") >= 0;
    ASSERT_TRUE(usageToolRuns);
    // Sharing for reading only makes each later attempt to open the log for writing fail with a
    // sharing violation for as long as this handle is open.
    UniqueFileHandle readersOnly(
        CreateFileW(log.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(readersOnly);
    EXPECT_TRUE(page_.PumpUntil(WM_INSTALL_DONE, WM_INSTALL_FAILED, 180000));
    PostThreadMessageW(id, WM_QUIT, 0, 0);
    // The handle is closed before the fixture removes the product, because a file held open
    // without delete sharing cannot be deleted.
    readersOnly.Reset();
    SetEnvironmentVariableW(L"TOLV_STUB_SLEEP_DAVEVARIVEZID", nullptr);
    ASSERT_TRUE(responder.Finish());
    EXPECT_EQ(responder.Box().text, L"install.log,Failed to install,Please reinstall!");
    EXPECT_EQ(page_.Messages().back(), WM_INSTALL_FAILED);
}

// A separator in first place does not split. In "a.msi;;b.exe" the first cut leaves ";b.exe",
// whose leading ";" is then part of the name. A closing ";" adds no empty item, and an empty text
// gives no items.
TEST(PackageItems, SplitAtSeparatorsAfterTheFirstCharacter) {
    const std::pair<const wchar_t*, std::vector<std::wstring>> cases[] = {
        {L"a.msi;b.exe", {L"a.msi", L"b.exe"}},
        {L"a.msi;", {L"a.msi"}},
        {L";a.msi", {L";a.msi"}},
        {L"a.msi;;b.exe", {L"a.msi", L";b.exe"}},
        {L"", {}},
        {L"one.exe", {L"one.exe"}},
    };
    for (const auto& test : cases) EXPECT_EQ(SplitPackageItems(test.first), test.second) << ToUtf8(test.first);
    // The dot belongs to the test, so "exe" alone is no program, and capitals make a name count as
    // a package.
    EXPECT_TRUE(IsProgramItem(L"b.exe"));
    EXPECT_FALSE(IsProgramItem(L"b.EXE"));
    EXPECT_FALSE(IsProgramItem(L"exe"));
}
}  // namespace
