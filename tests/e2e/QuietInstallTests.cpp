// Setup.exe quiet=1 on a copy of the sample medium: the product really installs under Wine,
// and the machine is cleaned again after each test.
#include "framework/DiagnosticLog.h"
#include "framework/UniqueResource.h"
#include "SampleMediumTest.h"
#include "SetupRun.h"
#include "WindowWatcher.h"
#include "texts/ExitCodes.h"

#include <gtest/gtest.h>

namespace {
class QuietInstallTest : public SampleMediumTest {
protected:
    QuietInstallTest() : SampleMediumTest(L"quiet") {}

    // Runs Setup.exe from the medium copy and returns its exit code.
    DWORD Run(const std::wstring& arguments) { return RunSetup(arguments); }
    std::wstring TargetSwitch() const { return L"TARGETDIR=\"" + target_ + L"\\\""; }
    // The diagnostic log's last line, without its time stamp's part before the text.
    std::string FinalLogLine() const {
        std::string log = DiagnosticLog();
        while (!log.empty() && (log.back() == '\n' || log.back() == '\r')) log.pop_back();
        return log.substr(log.rfind('\n') + 1);
    }
    bool SetupKeyExists() const {
        UniqueRegKey key;
        return RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Hollenby", 0, KEY_READ, key.Put()) == ERROR_SUCCESS;
    }
};

TEST_F(QuietInstallTest, InstallsTheProductWithItsUninstallEntryButNoShortcuts) {
    ASSERT_EQ(Run(L"quiet=1 " + TargetSwitch()), 0u) << DiagnosticLog();
    for (const wchar_t* file : {L"tolv.exe", L"dwgthumb.dll", L"DaveVarivezid.exe", L"doconv.exe", L"Website.url",
                                L"kvrunist.exe", L"Setup.exe", L"IntallerRes.dll", L"Setup.ini", L"Help\\Tolvera.txt",
                                L"Converters\\formats.txt"})
        EXPECT_TRUE(Exists(target_ + L"\\" + file)) << ToUtf8(file);
    EXPECT_FALSE(Exists(target_ + L"\\Samples")) << "an unselected component was installed";

    // The setup key holds the folder without quotes and trailing backslash.
    UniqueRegKey setupKey;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Hollenby\\Tolvera\\Tolvera_Setup", 0, KEY_READ, setupKey.Put()),
              ERROR_SUCCESS);
    wchar_t path[MAX_PATH] = L"";
    DWORD size = sizeof path;
    RegQueryValueExW(setupKey.Get(), L"path", nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size);
    EXPECT_EQ(std::wstring(path), target_);

    // The entry is there as the wizard writes it (its values: DeploymentTest); no shortcuts.
    UniqueRegKey entry;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tolvera2019_", 0,
                            KEY_READ, entry.Put()),
              ERROR_SUCCESS);
    EXPECT_FALSE(Exists(CommonDesktopFolder() + L"\\Tolvera2019.lnk"));
    EXPECT_FALSE(Exists(CommonProgramsFolder() + L"\\Hollenby"));
    EXPECT_TRUE(Exists(CommonFilesFolder() + L"\\Hollenby\\dwgthumb.dll"));

    // install.log holds the folders the setup program made (the destination first, then the one
    // the shell extension's copy needed), then the entry's values and the uninstaller's copy.
    const std::string destination = ToUtf8(target_);
    const std::string folder = ToUtf8(CommonFilesFolder() + L"\\Hollenby");
    const std::string log = ReadBytes(target_ + L"\\install.log");
    EXPECT_EQ(log.find("\r\r\nCreateDirectory: \"" + destination + "\" (0)\r\r\nCreateDirectory: \"" + destination +
                       "\" created" + "\r\r\nCreateDirectory: \"" + folder + "\" (0)\r\r\nCreateDirectory: \"" + folder +
                       "\" created\r\r\nWriteRegStr: "),
              0u)
        << log;
    EXPECT_EQ(log.find("CreateShortCut"), std::string::npos) << log;
    EXPECT_NE(log.find("\r\r\nFile: wrote 341000 to \"" + destination + "\\TUninstall\""), std::string::npos) << log;

    EXPECT_EQ(journal_.IndexOf(L"DaveVarivezid.exe"), -1);
    EXPECT_GE(journal_.IndexOf(L"doconv_setup.exe\" -passive -norestart"), 0);
    EXPECT_EQ(journal_.IndexOf(L"samples_setup.exe"), -1);
    EXPECT_EQ(journal_.LinesWith(L"tolv.exe\" -Regserver -nologo").size(), 1u);
    EXPECT_EQ(journal_.LinesWith(L"WriteRegister.exe\" lang= TARGETDIR=\"" + target_ +
                                 L"\" PRODUCTNAME=\"Tolvera2019\" VERSION=18.0 PLATFORM=x86 NUM=1 WorkspaceName=1 "
                                 L"COMPANYNAME=\"Hollenby\" PRODUCTREG=\"Tolvera\" -q")
                  .size(),
              1u);
    // The installed configuration is the medium's, unchanged.
    EXPECT_EQ(ReadBytes(target_ + L"\\Setup.ini"), ReadBytes(medium_.File(L"Setup.ini")));
}

TEST_F(QuietInstallTest, NumDecidesTheAutomationServerAndIsPassedOn) {
    const std::pair<const wchar_t*, bool> cases[] = {{L"44", true}, {L"2", false}};
    for (const auto& test : cases) {
        ASSERT_EQ(Run(TargetSwitch() + L" NUM=" + test.first), 0u) << DiagnosticLog();
        EXPECT_EQ(journal_.LinesWith(L"-Regserver").size(), test.second ? 1u : 0u) << ToUtf8(test.first);
        EXPECT_EQ(journal_.LinesWith(std::wstring(L" NUM=") + test.first + L" WorkspaceName=1").size(), 1u)
            << ToUtf8(test.first);
        RemoveSampleProduct(target_);
        DeleteFileW(medium_.File(L"journal.txt").c_str());
    }
}

TEST_F(QuietInstallTest, FailedParserPackageStopsWithFatalExitCode) {
    medium_.Replace(L"Msi\\msxml6.msi", BuildFolder() + L"\\test-packages\\failing.msi");
    // Neither Windows Installer nor the quiet install shows a box: the run ends by itself.
    WindowWatcher watcher({L"Setup.exe", L"msiexec.exe", L"TUninstall.exe"});
    EXPECT_EQ(RunSetup(L"quiet=1 " + TargetSwitch(), L"", 60000), DWORD{kExitFatalFailure}) << DiagnosticLog();
    watcher.Stop();
    EXPECT_EQ(watcher.Seen().size(), 0u) << watcher.Describe();
    EXPECT_GE(journal_.IndexOf(L"vcredist_x64_10.exe"), 0);
    EXPECT_EQ(journal_.IndexOf(L"tolv_global.exe"), -1);
    // The setup program made the destination before the first program ran; the roll-back took
    // it away again.
    EXPECT_EQ(GetFileAttributesW(target_.c_str()), INVALID_FILE_ATTRIBUTES) << DiagnosticLog();
}

// A component package whose launch condition fails must not wait on Windows Installer's own
// box: the run ends on its own, shows no window, and its last log line names the package.
TEST_F(QuietInstallTest, FailingComponentPackageEndsOnItsOwnWithoutAWindowAndIsNamed) {
    medium_.Replace(L"Msi\\failing.msi", BuildFolder() + L"\\test-packages\\failing.msi");
    std::string ini = ReadBytes(medium_.File(L"Setup.ini"));
    ini.replace(ini.find("package=symbols.msi"), 19, "package=failing.msi");
    medium_.WriteSetupIni(ini);
    WindowWatcher watcher({L"Setup.exe", L"msiexec.exe"});
    EXPECT_EQ(RunSetup(L"quiet=1 " + TargetSwitch(), L"", 60000), 0u) << DiagnosticLog();
    watcher.Stop();
    EXPECT_EQ(watcher.Seen().size(), 0u) << watcher.Describe();
    EXPECT_TRUE(Exists(target_ + L"\\Setup.exe")) << "a failed component package is not fatal";
    const std::string last = FinalLogLine();
    EXPECT_NE(last.find("exit code 0; warnings: failing.msi (exit code 1603)"), std::string::npos) << last;
}

TEST_F(QuietInstallTest, DestinationThatCannotBeMadeIsAFailure) {
    // A file stands where the destination's parent folder would be: the setup program cannot
    // make the destination and stops before the first program.
    ASSERT_TRUE(WriteBytes(target_, "a file, not a folder"));
    EXPECT_EQ(Run(L"quiet=1 TARGETDIR=\"" + target_ + L"\\Tolvera\""), DWORD{kExitFatalFailure});
    EXPECT_NE(DiagnosticLog().find("the destination folder was not created"), std::string::npos) << DiagnosticLog();
    EXPECT_EQ(journal_.IndexOf(L"vcredist_x86_10.exe"), -1);
    EXPECT_EQ(journal_.IndexOf(L"tolv_global.exe"), -1);
    EXPECT_EQ(ReadBytes(target_), "a file, not a folder");
    DeleteFileW(target_.c_str());
}

// A quiet run never waits for a person: the runner's box is written to the log, not shown.
TEST_F(QuietInstallTest, MissingSubInstallerIsLoggedWithoutABoxAndStops) {
    medium_.Remove(L"files\\tolv_help.exe");
    WindowWatcher watcher({L"Setup.exe"});
    EXPECT_EQ(Run(L"quiet=1 " + TargetSwitch()), DWORD{kExitFatalFailure});
    watcher.Stop();
    EXPECT_EQ(watcher.Seen().size(), 0u) << watcher.Describe();
    const std::string text = ToUtf8(LogQuote(L"File :'" + medium_.File(L"files\\tolv_help.exe") + L"' does not exist!"));
    EXPECT_NE(DiagnosticLog().find("box not shown (quiet mode): caption \"Setup\", flags 0x30, text " + text + "\r\n"),
              std::string::npos)
        << DiagnosticLog();
    EXPECT_NE(DiagnosticLog().find("box answered: OK ("), std::string::npos);
    EXPECT_EQ(journal_.IndexOf(L"tolv_encryption.exe"), -1);
    EXPECT_FALSE(Exists(target_ + L"\\Setup.exe"));
}

TEST_F(QuietInstallTest, SubInstallerThatFailsEndsWith1603AndIsRolledBack) {
    SetEnvironmentVariableW(L"TOLV_STUB_EXIT_TOLV_LOCAL", L"1603");
    EXPECT_EQ(Run(L"quiet=1 " + TargetSwitch()), DWORD{kExitFatalFailure}) << DiagnosticLog();
    EXPECT_GE(journal_.IndexOf(L"tolv_global.exe"), 0);
    EXPECT_EQ(journal_.IndexOf(L"tolv_help.exe"), -1);
    // What tolv_global.exe installed before is gone again, with the setup key and the handed log.
    EXPECT_FALSE(Exists(target_ + L"\\tolv.exe")) << DiagnosticLog();
    EXPECT_FALSE(Exists(target_));
    EXPECT_FALSE(SetupKeyExists());
    EXPECT_FALSE(Exists(medium_.File(L"install.log")));
    const std::string log = DiagnosticLog();
    EXPECT_NE(log.find("tolv_local.exe ended with error code 1603"), std::string::npos) << log;
    EXPECT_NE(log.find("roll-back: the uninstaller ended with 0"), std::string::npos) << log;
    EXPECT_NE(FinalLogLine().find("exit code 1603"), std::string::npos) << FinalLogLine();
}

TEST_F(QuietInstallTest, RestartRequestsAreSuccessesThatEndWith3010) {
    struct Case {
        const char* what;
        const wchar_t* variable;  // a stand-in program told to end with code, or none
        const wchar_t* code;
        const char* logged;
    } cases[] = {
        {"sub-installer exiting 3010", L"TOLV_STUB_EXIT_TOLV_HELP", L"3010",
         "tolv_help.exe (exit code 3010) asked for a restart"},
        {"sub-installer exiting 1641", L"TOLV_STUB_EXIT_TOLV_ENCRYPTION", L"1641",
         "tolv_encryption.exe (exit code 1641) asked for a restart"},
        {"component package scheduling a restart", nullptr, nullptr, "reboot.msi (exit code 3010) asked for a restart"},
    };
    const std::string medium = ReadBytes(medium_.File(L"Setup.ini"));
    for (const Case& test : cases) {
        if (test.variable) {
            SetEnvironmentVariableW(test.variable, test.code);
        } else {
            medium_.Replace(L"Msi\\reboot.msi", BuildFolder() + L"\\test-packages\\reboot.msi");
            std::string ini = medium;
            ini.replace(ini.find("package=symbols.msi"), 19, "package=reboot.msi");
            medium_.WriteSetupIni(ini);
        }
        // A box would keep the quiet run waiting: reaching the end proves there was none.
        EXPECT_EQ(Run(L"quiet=1 " + TargetSwitch()), DWORD{kExitRestartRequired}) << test.what << "\n" << DiagnosticLog();
        EXPECT_NE(DiagnosticLog().find(test.logged), std::string::npos) << test.what;
        EXPECT_NE(DiagnosticLog().find("outcome: installed, a restart is needed"), std::string::npos) << test.what;
        EXPECT_TRUE(Exists(target_ + L"\\Setup.exe")) << test.what;
        EXPECT_TRUE(Exists(target_ + L"\\Help\\Tolvera.txt")) << test.what;
        if (test.variable) SetEnvironmentVariableW(test.variable, nullptr);
        medium_.WriteSetupIni(medium);
        RemoveSampleProduct(target_);
        DeleteFileW(medium_.File(L"diagnostic.log").c_str());
    }
}

TEST_F(QuietInstallTest, ErrorCodeOfTheSideComponentIsAWarningInTheLogsFinalLine) {
    SetEnvironmentVariableW(L"TOLV_STUB_EXIT_KVRINST_X86", L"2");
    EXPECT_EQ(Run(L"quiet=1 " + TargetSwitch()), 0u) << DiagnosticLog();
    EXPECT_TRUE(Exists(target_ + L"\\Setup.exe"));
    EXPECT_NE(DiagnosticLog().find("warning: kvrinst_x86.exe (exit code 2) failed; not fatal"), std::string::npos);
    const std::string last = FinalLogLine();
    EXPECT_NE(last.find("exit code 0; warnings: kvrinst_x86.exe (exit code 2)"), std::string::npos) << last;
}
}  // namespace
