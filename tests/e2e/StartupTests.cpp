// The real Setup.exe started as users and scripts start it, its boxes read and answered by
// the window driver, its choices read from its diagnostic log.
#include "framework/DiagnosticLog.h"
#include "framework/UniqueResource.h"
#include "SetupRun.h"
#include "WindowWatcher.h"
#include "texts/ExitCodes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// Starts Setup.exe from a fresh SetupMedium for each run and judges it by its boxes, its exit code
// and its diagnostic log. A log without "mode:" shows that the run ended in the start-up checks;
// with it, the words that follow tell which way the run went. The conditions a run meets, such as
// an uninstall entry, a running tolv.exe or a held mutex, are made by objects that undo them when
// they go out of scope. They are visible to other processes, so the tests need a machine without
// the product and must not run side by side. For quiet runs a WindowWatcher also proves that no
// window came up.
const char kPlainIni[] = "[SETUP]\r\nCOMPANYNAME=Hollenby\r\nWOW64=0\r\n[packnum]\r\ncount=1\r\n[sub1]\r\nname=Samples\r\n";
const wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tolvera2019_";
const wchar_t kConflictText[] =
    L"A 64-bit version of Tolvera 2019 has been installed , Please uninstall it before installing the 32-bit version."
    L"\nAre you sure you want to uninstall this product?\n";
const wchar_t kNoRightsText[] =
    L"You do not have sufficient security privileges to install software on this computer.Please contact your system "
    L"administrator or log off and log-in again as an administrator.";
const wchar_t kAnotherSetupText[] =
    L"Another instance of this setup is already running. Please wait for the other instance to finish and then try again.";
const wchar_t kProductRunningText[] = L"Tolvera is running,please close the application and then try again.";
const wchar_t kMissingIniText[] = L"Error:The lack of configuration file :Setup.ini";
// The first sentence of kConflictText without the question, because this box has only OK.
const wchar_t k64BitOn32BitText[] =
    L"A 64-bit version of Tolvera 2019 has been installed , Please uninstall it before installing the 32-bit version.";
// DWORD like the exit codes they are compared with, so that both sides of EXPECT_EQ have the same
// type.
constexpr DWORD kFatal = kExitFatalFailure;
constexpr DWORD kCancelled = kExitUserCancelled;

// The programs whose windows a quiet run must not show.
std::vector<std::wstring> SetupPrograms() { return {L"Setup.exe", L"TUninstall.exe"}; }

// The diagnostic log's lines for a box that quiet mode answered without showing it.
void ExpectAnsweredUnseen(const SetupMedium& medium, const std::wstring& text, const std::string& answer) {
    const std::string log = medium.Log();
    const size_t box = log.find("box not shown (quiet mode): ");
    ASSERT_NE(box, std::string::npos) << log;
    // The text is searched in the quoted form the log uses, and the line end makes it match to its
    // last character. Without that, k64BitOn32BitText could be taken for the longer kConflictText,
    // which begins with the same sentence.
    const size_t logged = log.find(", text " + ToUtf8(LogQuote(text)) + "\r\n", box);
    ASSERT_NE(logged, std::string::npos) << ToUtf8(text) << "\n" << log;
    // Both searches must stop at the same place, so the wanted answer is the next one after the
    // text. If OK is expected and "box answered: Cancel (" comes next, the first search runs past
    // it and the positions differ.
    EXPECT_EQ(log.find("box answered: " + answer + " (", logged), log.find("box answered: ", logged))
        << answer << "\n" << log;
}

// An uninstall entry of the product as the 32-bit program sees it; removed at the end.
class InstalledProductEntry {
public:
    // Writing below HKEY_LOCAL_MACHINE needs administrator rights. The sizes are in bytes and
    // include the closing zero: "x64" takes (3 + 1) * 2 = 8.
    InstalledProductEntry(const std::wstring& platform, const std::wstring& location) {
        UniqueRegKey key;
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, nullptr, 0, KEY_WRITE, nullptr, key.Put(), nullptr);
        RegSetValueExW(key.Get(), L"Platform", 0, REG_SZ, reinterpret_cast<const BYTE*>(platform.c_str()),
                       static_cast<DWORD>((platform.size() + 1) * 2));
        RegSetValueExW(key.Get(), L"InstallLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(location.c_str()),
                       static_cast<DWORD>((location.size() + 1) * 2));
    }
    // Removes the key with all it holds, so an entry of a really installed product would go as
    // well.
    ~InstalledProductEntry() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, kUninstallKey); }
};

// The quiet install writes the setup registry key before its first step; removed at the end.
struct SetupRegistryKeyCleanup {
    // Takes the whole Hollenby branch, not just the setup key. When a run wrote nothing, the call
    // fails and the result is ignored.
    ~SetupRegistryKeyCleanup() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Hollenby"); }
};

// A program named tolv.exe that runs until the object goes.
class RunningProduct {
public:
    // A stub stands in for the product under the file name tolv.exe. The variable is set only
    // around Start, because a child gets a copy of the environment at its start; programs started
    // later, Setup.exe among them, don't inherit it.
    RunningProduct() : folder_(L"product") {
        std::wstring path = folder_.File(L"tolv.exe");
        CopyFileW((BinFolder() + L"\\StubProgram.exe").c_str(), path.c_str(), FALSE);
        SetEnvironmentVariableW(L"TOLV_STUB_SLEEP", L"120000");
        process_.Start(Quote(path));
        SetEnvironmentVariableW(L"TOLV_STUB_SLEEP", nullptr);
    }
    // For a test in which the product has to end while the object lives on.
    void Stop() { process_.Terminate(); }

private:
    // Declared before process_ and so destroyed after it: Windows does not delete the file of a
    // running program, so the process has to end before its folder is removed.
    TempFolder folder_;
    ChildProcess process_;
};

TEST(Startup, MissingConfigurationIsReportedInEnglish) {
    for (bool withLibrary : {true, false}) {
        // No Setup.ini is written to this medium; that is the condition under test.
        SetupMedium medium(L"noini");
        if (!withLibrary) medium.RemoveResourceLibrary();
        ASSERT_TRUE(medium.Start(L""));
        DriverResult box = AnswerBox(medium.Process().Id(), L"OK");
        ASSERT_EQ(box.exitCode, 0u) << "no box shown, library " << withLibrary;
        EXPECT_EQ(box.caption, L"Setup");
        EXPECT_EQ(box.text, L"Error:The lack of configuration file :Setup.ini");
        EXPECT_EQ(medium.WaitForExit(), kFatal);
        EXPECT_EQ(medium.LogContains("resource library"), true);
        // The fallback to the built-in texts must be logged exactly when the library was removed,
        // though the box reads the same in both rounds.
        EXPECT_EQ(medium.LogContains("built-in English texts are used"), !withLibrary);
        EXPECT_FALSE(medium.LogContains("mode:"));
    }
}

TEST(Startup, UserWithoutAdministratorRightsIsRefused) {
    SetupMedium medium(L"limited");
    medium.WriteSetupIni(kPlainIni);
    ChildProcess limited;
    ASSERT_TRUE(limited.Start(Quote(BinFolder() + L"\\RunLimited.exe") + L" " + medium.CommandLine(L"")));
    // The box is found by its caption: the process started here is RunLimited.exe, so its id is
    // not that of the Setup.exe which shows the box.
    DriverResult box = RunDriver(L"--timeout 15000 --caption Setup answer-box OK");
    ASSERT_EQ(box.exitCode, 0u);
    EXPECT_EQ(box.text, L"You do not have sufficient security privileges to install software on this computer.Please "
                        L"contact your system administrator or log off and log-in again as an administrator.");
    ASSERT_TRUE(limited.Wait(20000));
    // RunLimited.exe is expected to hand on the exit code of the program it started.
    EXPECT_EQ(limited.ExitCode(), kFatal);
    EXPECT_TRUE(medium.LogContains("administrator rights: no"));
}

TEST(Startup, RunningProductIsCheckedAgainOnRetry) {
    RunningProduct product;
    SetupMedium first(L"first");
    first.WriteSetupIni(kPlainIni);
    // Stays open until the end of the test, so that the second copy meets a first one that is
    // still waiting at its box.
    ASSERT_TRUE(first.Start(L""));
    const std::wstring runningText = L"Tolvera is running,please close the application and then try again.";
    DriverResult box = AnswerBox(first.Process().Id(), L"Retry");
    ASSERT_EQ(box.exitCode, 0u);
    EXPECT_EQ(box.caption, L"Setup");
    EXPECT_EQ(box.text, runningText);

    // The product still runs: the box comes again. Meanwhile a second copy is turned away.
    SetupMedium second(L"second");
    second.WriteSetupIni(kPlainIni);
    ASSERT_TRUE(second.Start(L""));
    DriverResult secondBox = AnswerBox(second.Process().Id(), L"OK");
    ASSERT_EQ(secondBox.exitCode, 0u);
    // The product runs for this copy too, yet it reports the other setup: that check comes before
    // the one for the running product.
    EXPECT_EQ(secondBox.text, L"Another instance of this setup is already running. Please wait for the other instance to "
                              L"finish and then try again.");
    EXPECT_EQ(second.WaitForExit(), DWORD{kExitAnotherSetupRunning});

    // The first copy already shows its second box. Only the Retry pressed after this makes it
    // check again, and then it goes on to the wizard.
    product.Stop();
    box = AnswerBox(first.Process().Id(), L"Retry");
    ASSERT_EQ(box.exitCode, 0u);
    // The box that came back after the first Retry has the same text.
    EXPECT_EQ(box.text, runningText);
    EXPECT_EQ(first.CancelWizard(), kCancelled);
    EXPECT_TRUE(first.LogContains("mode: install wizard"));
}

TEST(Startup, CancelWhileTheProductRunsEndsTheRun) {
    RunningProduct product;
    SetupMedium medium(L"cancel");
    medium.WriteSetupIni(kPlainIni);
    ASSERT_TRUE(medium.Start(L""));
    ASSERT_EQ(AnswerBox(medium.Process().Id(), L"Cancel").exitCode, 0u);
    EXPECT_EQ(medium.WaitForExit(), kCancelled);
    // The medium does have a Setup.ini, so the missing line shows that the run ended before
    // reading it.
    EXPECT_FALSE(medium.LogContains("Setup.ini read"));
}

TEST(Startup, TranslatedLibraryNamesTheMutexAndTheTexts) {
    // The library brings its own mutex name. Holding Tolvera2019 must therefore not stop the run,
    // while holding TolvTestMutex must.
    struct Case {
        const wchar_t* heldMutex;
        bool expectBox;
    } cases[] = {{L"Tolvera2019", false}, {L"TolvTestMutex", true}};
    for (const Case& test : cases) {
        // The handle lives to the end of the round. A named mutex disappears with its last handle,
        // so the next round starts without it.
        UniqueHandle held(CreateMutexW(nullptr, TRUE, test.heldMutex));
        SetupMedium medium(L"translated");
        medium.ReplaceResourceLibrary(BinFolder() + L"\\TestTexts.dll");
        medium.WriteSetupIni(kPlainIni);
        ASSERT_TRUE(medium.Start(L"quiet=0"));
        if (test.expectBox) {
            DriverResult box = AnswerBox(medium.Process().Id(), L"OK");
            ASSERT_EQ(box.exitCode, 0u);
            EXPECT_EQ(box.text, L"Translated: another setup runs.");
            EXPECT_EQ(medium.WaitForExit(), DWORD{kExitAnotherSetupRunning});
        } else {
            EXPECT_EQ(medium.CancelWizard(), kCancelled);
            EXPECT_TRUE(medium.LogContains("mode: install wizard"));
            // The product name too has to come from the replaced library.
            EXPECT_TRUE(medium.LogContains("ProductName \"Testprodukt\""));
        }
    }
}

TEST(Startup, BuildConflictOffersToUninstallAndNeverInstalls) {
    struct Case {
        const char* wow64;
        const wchar_t* installedPlatform;
        const wchar_t* answer;
        DWORD exitCode;
    } cases[] = {
        {"0", L"x64", L"No", kCancelled},  // 32-bit build over an installed 64-bit one: text 2011
        {"1", L"x86", L"No", kCancelled},  // 64-bit build over an installed 32-bit one: text 2023
        {"0", L"x64", L"Yes", kFatal},     // the installed folder holds no uninstaller: text 2013
    };
    for (const Case& test : cases) {
        InstalledProductEntry installed(test.installedPlatform, L"C:\\Tolv Installed");
        SetupMedium medium(L"conflict");
        // WOW64 tells which build the medium carries, 0 for 32-bit and 1 for 64-bit; a conflict
        // arises when the Platform of the installed entry is the other one.
        medium.WriteSetupIni(std::string("[SETUP]\r\nWOW64=") + test.wow64 + "\r\n");
        ASSERT_TRUE(medium.Start(L""));
        DriverResult box = AnswerBox(medium.Process().Id(), test.answer);
        ASSERT_EQ(box.exitCode, 0u);
        EXPECT_EQ(box.caption, L"Tolvera2019");
        EXPECT_EQ(box.text, kConflictText);
        // Only Yes leads to a second box, as there the removal is tried and fails. Its caption is
        // Setup, while the question before carries the product's name.
        if (std::wstring(test.answer) == L"Yes") {
            DriverResult failure = AnswerBox(medium.Process().Id(), L"OK");
            ASSERT_EQ(failure.exitCode, 0u);
            EXPECT_EQ(failure.caption, L"Setup");
            EXPECT_EQ(failure.text, L"Failed to uninstall!");
        }
        EXPECT_EQ(medium.WaitForExit(), test.exitCode);
        // Whatever the answer, the run ends before a mode is chosen, so nothing is installed over
        // the other build.
        EXPECT_FALSE(medium.LogContains("mode:"));
    }
}

// In quiet mode every start-up box is written to the log and taken with its default button
// (Cancel where the product runs, so that the run ends); nothing appears on the screen.
TEST(Startup, QuietRunAnswersEachStartupBoxUnseen) {
    // Each row sets up one obstacle and leaves the others out, so that the box in the log can only
    // come from that one.
    struct Case {
        const char* what;
        bool limitedUser;
        bool otherSetupRuns;
        bool productRuns;
        bool withSetupIni;
        const wchar_t* installedPlatform;  // an installed build the medium's build conflicts with
        std::vector<std::pair<std::wstring, std::string>> boxes;  // text and quiet answer, in order
        DWORD exitCode;
    } cases[] = {
        {"no administrator rights", true, false, false, true, nullptr, {{kNoRightsText, "OK"}}, kFatal},
        {"another setup runs", false, true, false, true, nullptr, {{kAnotherSetupText, "OK"}}, kExitAnotherSetupRunning},
        {"the product runs", false, false, true, true, nullptr, {{kProductRunningText, "Cancel"}}, kCancelled},
        {"no Setup.ini", false, false, false, false, nullptr, {{kMissingIniText, "OK"}}, kFatal},
        // Yes is the default, but Yes removes the other build: a quiet run answers No and fails.
        {"build conflict", false, false, false, true, L"x64", {{kConflictText, "No"}}, kFatal},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Held by pointer because just some rows need it; it has to exist before Setup.exe starts
        // and last until the run is over.
        std::unique_ptr<InstalledProductEntry> installed;
        if (test.installedPlatform) installed = std::make_unique<InstalledProductEntry>(test.installedPlatform, L"C:\\Tolv Installed");
        UniqueHandle otherSetup(test.otherSetupRuns ? CreateMutexW(nullptr, TRUE, L"Tolvera2019") : nullptr);
        std::unique_ptr<RunningProduct> product;
        if (test.productRuns) product = std::make_unique<RunningProduct>();
        SetupMedium medium(L"quiet-boxes");
        if (test.withSetupIni) medium.WriteSetupIni(test.installedPlatform ? "[SETUP]\r\nWOW64=0\r\n" : kPlainIni);

        // Started before the program, so that even a box which appears at once and closes quickly
        // falls into the watched time.
        WindowWatcher watcher(SetupPrograms());
        ChildProcess run;
        const std::wstring commandLine = medium.CommandLine(L"quiet=1");
        ASSERT_TRUE(run.Start(test.limitedUser ? Quote(BinFolder() + L"\\RunLimited.exe") + L" " + commandLine : commandLine));
        // A box on the screen would wait for a click that nobody makes, so running into this limit
        // is itself a sign of a box that was shown.
        ASSERT_TRUE(run.Wait(20000)) << "the quiet run waits for something";
        watcher.Stop();
        EXPECT_EQ(watcher.Seen().size(), 0u) << watcher.Describe();
        // The build conflict ends in kFatal here, whereas a person who answers No to the same
        // question gets kCancelled.
        EXPECT_EQ(run.ExitCode(), test.exitCode);
        for (const auto& box : test.boxes) ExpectAnsweredUnseen(medium, box.first, box.second);
        // Only the box for the running product departs from its default: Retry would ask for ever
        // while nobody closes the program.
        EXPECT_EQ(medium.LogContains("instead of its default: nobody removes the cause"), test.productRuns);
        EXPECT_FALSE(medium.LogContains("box shown"));
        EXPECT_FALSE(medium.LogContains("mode:"));
        EXPECT_FALSE(medium.LogContains("uninstall sequence")) << "the quiet run removed something unasked";
    }
}

// The watcher of the quiet runs sees a box that waits for a person.
TEST(Startup, BoxOutsideQuietModeIsSeenByTheWatcher) {
    // The counterpart of the quiet test: without it, a watcher that never sees anything would let
    // the quiet runs pass. The medium has no Setup.ini, so exactly one box is due.
    SetupMedium medium(L"seen");
    WindowWatcher watcher(SetupPrograms());
    ASSERT_TRUE(medium.Start(L"quiet=0"));
    DriverResult box = AnswerBox(medium.Process().Id(), L"OK");
    ASSERT_EQ(box.exitCode, 0u);
    EXPECT_EQ(medium.WaitForExit(), kFatal);
    watcher.Stop();
    ASSERT_EQ(watcher.Seen().size(), 1u) << watcher.Describe();
    // The watcher notes the program first and then the window's caption in quotes.
    EXPECT_NE(watcher.Seen()[0].find(L"Setup.exe: \"Setup\""), std::wstring::npos) << watcher.Describe();
}

TEST(Startup, ModeFollowsTheSwitches) {
    // The rows show how the switches combine. TARGETDIR alone makes the run quiet, and quiet=0
    // brings the wizard back even next to Uninstall=1. Names are case-sensitive: uninstall=1 does
    // not remove, it gives a quiet install. A folder passed as "C:\Some Dir\\" is logged without
    // its closing backslashes, and a path of more than 6000 characters must get through as well.
    struct Case {
        std::wstring arguments;
        bool installed;
        const char* expectedLog;
    } cases[] = {
        {L"", false, "mode: install wizard"},
        {L"", true, "mode: maintenance wizard"},
        {L"/norestart", false, "mode: install wizard"},
        {L"quiet=1", false, "mode: quiet install"},
        {L"TARGETDIR=D:\\x", false, "mode: quiet install"},
        {L"TARGETDIR=D:\\x quiet=0", false, "mode: install wizard"},
        {L"Uninstall=1", false, "mode: quiet uninstall"},
        {L"Uninstall=1 quiet=0", false, "mode: install wizard"},
        {L"Uninstall=1 quiet=0", true, "mode: maintenance wizard"},
        {L"uninstall=1", false, "mode: quiet install"},
        {L"Uninstall=1 TARGETDIR=\"C:\\Some Dir\\\\\"", false, "installed folder \"C:\\\\Some Dir\""},
        {L"Uninstall=1", true, "installed folder \"C:\\\\Tolv Installed\""},
        {L"NUM=3 TARGETDIR=C:\\" + std::wstring(6000, L'x'), false, "mode: quiet install"},
    };
    // Outside the loop, so the key is removed once after all rows, also when an ASSERT leaves the
    // test early.
    SetupRegistryKeyCleanup setupKey;
    for (const Case& test : cases) {
        std::unique_ptr<InstalledProductEntry> installed;
        if (test.installed) installed = std::make_unique<InstalledProductEntry>(L"x86", L"C:\\Tolv Installed");
        SetupMedium medium(L"modes");
        medium.WriteSetupIni(kPlainIni);
        // A quiet install stops at its first step, the runtime that cannot start.
        medium.AddBrokenProgram(L"Msi\\vcredist_x86_10.exe");
        ASSERT_TRUE(medium.Start(test.arguments));
        // The wizards are cancelled; a quiet install stops at its first step.
        bool wizard = std::string(test.expectedLog).find("wizard") != std::string::npos;
        // The word wizard in the expected line decides how the run is ended: cancelled page by
        // page, or left to stop by itself. The quiet removals are in the second group and have to
        // end in kFatal too.
        EXPECT_EQ(wizard ? medium.CancelWizard() : medium.WaitForExit(), wizard ? kCancelled : kFatal)
            << ToUtf8(test.arguments);
        EXPECT_TRUE(medium.LogContains(test.expectedLog)) << ToUtf8(test.arguments) << "\n" << medium.Log();
    }
}

TEST(Startup, MediumInAFolderOutsideTheAnsiCodePage) {
    SetupMedium medium(L"\u0416\u6f22\u5b57");
    medium.WriteSetupIni(kPlainIni);
    ASSERT_TRUE(medium.Start(L""));
    EXPECT_EQ(medium.CancelWizard(), kCancelled);
    EXPECT_TRUE(medium.LogContains("resource library"));
    // The library has to load from this folder as well; falling back to the built-in texts would
    // not count.
    EXPECT_FALSE(medium.LogContains("not loaded"));
    // Matches count=1 in kPlainIni and so proves that Setup.ini was read through this path.
    EXPECT_TRUE(medium.LogContains("components 1"));
    EXPECT_TRUE(medium.LogContains("mode: install wizard"));
}

TEST(Startup, UnquotedProgramPathKeepsTheSwitches) {
    SetupRegistryKeyCleanup setupKey;
    SetupMedium medium(L"unquoted");
    medium.WriteSetupIni(kPlainIni);
    medium.AddBrokenProgram(L"Msi\\vcredist_x86_10.exe");
    // Without quotes the program's name ends at the first space, so a space in the path would make
    // this a different test.
    ASSERT_EQ(medium.SetupPath().find(L' '), std::wstring::npos);
    ChildProcess run;
    // Put together by hand because CommandLine would quote the path; the switch for the log has to
    // be added here for the same reason.
    ASSERT_TRUE(run.Start(medium.SetupPath() + L" quiet=1 TARGETDIR=\"D:\\My Apps\" LOG=" + Quote(medium.LogPath())));
    ASSERT_TRUE(run.Wait(20000));
    EXPECT_TRUE(medium.LogContains("mode: quiet install"));
    // The value is logged with the quotes it was given, escaped by the log: "\"D:\\My Apps\"".
    EXPECT_TRUE(medium.LogContains("switch TARGETDIR=\"\\\"D:\\\\My Apps\\\"\""));
}

TEST(Startup, HelpListsTheSwitches) {
    SetupMedium medium(L"help");
    // This medium has no Setup.ini, yet the run ends with 0: the help is shown before the
    // configuration is missed.
    ASSERT_TRUE(medium.Start(L"/?"));
    DriverResult box = AnswerBox(medium.Process().Id(), L"OK");
    ASSERT_EQ(box.exitCode, 0u);
    EXPECT_EQ(box.caption, L"Setup");
    // The exit codes 1602 and 1603 belong to the help as much as the switches, since scripts act
    // on them.
    for (const wchar_t* word : {L"quiet=1", L"Uninstall=1", L"TARGETDIR=", L"NUM=", L"LOG=", L"/check", L"1602", L"1603"})
        EXPECT_NE(box.text.find(word), std::wstring::npos) << ToUtf8(word);
    EXPECT_EQ(medium.WaitForExit(), 0u);
}

// Runs in the 32-bit prefix only.
TEST(Win32Windows, SixtyFourBitBuildIsRefusedBeforeTheSwitchesAreRead) {
    SYSTEM_INFO info{};
    // GetNativeSystemInfo is needed here: in a 32-bit program on 64-bit Windows, GetSystemInfo
    // reports the emulated Intel processor, and the check would let the wrong machine through.
    GetNativeSystemInfo(&info);
    ASSERT_EQ(info.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_INTEL) << "this test needs a 32-bit Windows";
    for (bool quiet : {false, true}) {
        SetupMedium medium(L"win32");
        // WOW64=1 makes this the 64-bit build, the one a 32-bit Windows can't take.
        medium.WriteSetupIni("[SETUP]\r\nWOW64=1\r\n");
        WindowWatcher watcher(SetupPrograms());
        ASSERT_TRUE(medium.Start(quiet ? L"quiet=1" : L""));
        if (quiet) {
            EXPECT_EQ(medium.WaitForExit(), kFatal);
            ExpectAnsweredUnseen(medium, k64BitOn32BitText, "OK");
        } else {
            DriverResult box = AnswerBox(medium.Process().Id(), L"OK");
            ASSERT_EQ(box.exitCode, 0u);
            EXPECT_EQ(box.caption, L"Setup");
            EXPECT_EQ(box.text, k64BitOn32BitText);
            EXPECT_EQ(medium.WaitForExit(), kFatal);
        }
        watcher.Stop();
        // The shown box must be seen once and the quiet one not at all, so one test checks the
        // watcher in both directions.
        EXPECT_EQ(watcher.Seen().size(), quiet ? 0u : 1u) << watcher.Describe();
        EXPECT_TRUE(medium.LogContains("64-bit Windows: no"));
        EXPECT_FALSE(medium.LogContains("mode:"));
    }
}
}  // namespace
