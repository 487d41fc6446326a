// Each installation removes only itself: a quiet install refuses a second folder before it
// writes anything, a removal acts on the folder it is given and leaves what names another
// folder, and a removal killed part-way can be run again and finishes.
#include "framework/DiagnosticLog.h"
#include "SampleMediumTest.h"
#include "texts/ExitCodes.h"

#include <gtest/gtest.h>

namespace {
constexpr wchar_t kSetupKey[] = L"SOFTWARE\\Hollenby\\Tolvera\\Tolvera_Setup";

std::wstring SetupKeyFolder() {
    wchar_t value[MAX_PATH * 2] = L"";
    DWORD size = sizeof value - sizeof(wchar_t);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kSetupKey, L"path", RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return std::wstring();
    return value;
}
size_t EntryCount(const std::wstring& folder) {
    size_t count = 0;
    ForEachEntry(folder, [&count](const WIN32_FIND_DATAW&) { ++count; });
    return count;
}

class InstallationOwnershipTest : public SampleMediumTest {
protected:
    InstallationOwnershipTest() : SampleMediumTest(L"ownership", L"-Tolvera A"), second_(medium_.Path() + L"-Tolvera B") {
        RemoveSampleProduct(second_);
    }
    ~InstallationOwnershipTest() override {
        WaitUntilNoProcessNamed(L"TUninstall.exe", 60000);
        RemoveSampleProduct(second_);
    }
    DWORD InstallInto(const std::wstring& folder) { return RunSetup(L"quiet=1 TARGETDIR=" + Quote(folder)); }
    DWORD Remove(const std::wstring& folder) { return RunSetup(L"Uninstall=1 TARGETDIR=" + Quote(folder)); }
    static std::wstring ShellExtension() { return CommonFilesFolder() + L"\\Hollenby\\dwgthumb.dll"; }

    std::wstring second_;
};

TEST_F(InstallationOwnershipTest, AQuietInstallIntoASecondFolderWritesNothingAndTheSameFolderIsInstalledAgain) {
    ASSERT_EQ(InstallInto(target_), 0u) << DiagnosticLog();
    struct Case {
        const char* what;
        const wchar_t* failingProgram;  // a roll-back would follow its failure
    } cases[] = {{"a second folder", nullptr}, {"a second folder whose installation fails", L"TOLV_STUB_EXIT_TOLV_GLOBAL"}};
    for (const Case& test : cases) {
        if (test.failingProgram) SetEnvironmentVariableW(test.failingProgram, L"1603");
        DeleteFileW(LogPath().c_str());
        const size_t programsRun = journal_.Lines().size();
        EXPECT_EQ(InstallInto(second_), DWORD{kExitFatalFailure}) << test.what;
        EXPECT_FALSE(Exists(second_)) << test.what;
        EXPECT_EQ(journal_.Lines().size(), programsRun) << test.what << ": a program ran";
        EXPECT_NE(DiagnosticLog().find("the product is installed in " + ToUtf8(LogQuote(target_))), std::string::npos)
            << DiagnosticLog();
        EXPECT_EQ(SetupKeyFolder(), target_) << test.what;
        EXPECT_TRUE(Exists(ShellExtension())) << test.what;
        EXPECT_TRUE(Exists(target_ + L"\\tolv.exe")) << test.what;
        if (test.failingProgram) SetEnvironmentVariableW(test.failingProgram, nullptr);
    }
    // The same folder in another spelling is the installation itself: installed again.
    DeleteFileW(LogPath().c_str());
    EXPECT_EQ(InstallInto(Upper(target_)), 0u) << DiagnosticLog();
    EXPECT_NE(DiagnosticLog().find("it is installed again"), std::string::npos) << DiagnosticLog();
    EXPECT_EQ(Remove(target_), 0u) << DiagnosticLog();
    EXPECT_FALSE(Exists(target_ + L"\\tolv.exe"));
    EXPECT_TRUE(SetupKeyFolder().empty());
    EXPECT_FALSE(Exists(ShellExtension()));
}

// Two installations side by side, as an older setup left them (the setup key names the second):
// removing the first leaves the second whole with what names it; the second, given in another
// letter case, then goes with its setup key and the shell extension.
TEST_F(InstallationOwnershipTest, EachOfTwoInstallationsRemovesOnlyItself) {
    ASSERT_EQ(InstallInto(target_), 0u) << DiagnosticLog();
    const std::wstring log = target_ + L"\\install.log";
    const std::wstring aside = log + L".aside";
    ASSERT_TRUE(MoveFileW(log.c_str(), aside.c_str()));  // so the second is not refused
    ASSERT_EQ(InstallInto(second_), 0u) << DiagnosticLog();
    ASSERT_TRUE(MoveFileW(aside.c_str(), log.c_str()));
    ASSERT_EQ(SetupKeyFolder(), second_);
    ASSERT_TRUE(WriteBytes(second_ + L"\\MyDrawing.dwg", "the user's drawing"));

    EXPECT_EQ(Remove(target_), 0u) << DiagnosticLog();
    EXPECT_FALSE(Exists(target_ + L"\\tolv.exe"));
    EXPECT_FALSE(Exists(target_ + L"\\install.log"));
    for (const wchar_t* file : {L"tolv.exe", L"TUninstall", L"install.log", L"MyDrawing.dwg"})
        EXPECT_TRUE(Exists(second_ + L"\\" + file)) << ToUtf8(file);
    EXPECT_EQ(SetupKeyFolder(), second_);
    EXPECT_TRUE(Exists(ShellExtension()));

    EXPECT_EQ(Remove(Lower(second_)), 0u) << DiagnosticLog();
    EXPECT_FALSE(Exists(second_ + L"\\tolv.exe"));
    EXPECT_FALSE(Exists(second_ + L"\\install.log"));
    EXPECT_TRUE(SetupKeyFolder().empty());
    EXPECT_FALSE(Exists(ShellExtension()));
}

// Killed while it removes the product's files, the removal leaves install.log: run again, with
// the uninstaller gone from the folder too, it takes the medium's and finishes.
TEST_F(InstallationOwnershipTest, AKilledRemovalCanBeRunAgainAndFinishes) {
    // Enough files of the product's own that the removal is seen at work.
    const std::wstring bulk = medium_.File(L"files\\payload\\tolv_help\\Help\\Bulk");
    ASSERT_TRUE(CreateDirectoryW(bulk.c_str(), nullptr));
    constexpr size_t kFiles = 4000;
    for (size_t i = 0; i < kFiles; ++i) ASSERT_TRUE(WriteBytes(bulk + L"\\page" + std::to_wstring(i) + L".txt", "help"));
    ASSERT_EQ(InstallInto(target_), 0u) << DiagnosticLog();
    const std::wstring installedBulk = target_ + L"\\Help\\Bulk";
    ASSERT_EQ(EntryCount(installedBulk), kFiles);

    ChildProcess removal;
    ASSERT_TRUE(removal.Start(Quote(medium_.File(L"Setup.exe")) + L" Uninstall=1 TARGETDIR=" + Quote(target_) + L" LOG=" +
                              Quote(LogPath())));
    bool killed = false;
    for (DWORD start = GetTickCount(); !killed && GetTickCount() - start < 120000;) {
        if (EntryCount(installedBulk) < kFiles * 3 / 4) killed = EndProcessesNamed(L"TUninstall.exe") > 0;
    }
    ASSERT_TRUE(killed) << "the removal was never seen at work";
    ASSERT_TRUE(removal.Wait(60000));
    ASSERT_GT(EntryCount(installedBulk), 0u) << "killed too late to tell";
    EXPECT_TRUE(Exists(target_ + L"\\install.log")) << "a killed removal lost the installation's log";

    // A kill between the uninstaller and install.log leaves the log alone.
    DeleteFileW((target_ + L"\\TUninstall").c_str());
    DeleteFileW((target_ + L"\\IntallerRes.dll").c_str());
    DeleteFileW(LogPath().c_str());
    EXPECT_EQ(Remove(target_), 0u) << DiagnosticLog();
    EXPECT_NE(DiagnosticLog().find("the medium's " + ToUtf8(LogQuote(medium_.File(L"TUninstall.exe"))) + " is used"),
              std::string::npos)
        << DiagnosticLog();
    EXPECT_FALSE(Exists(target_));
    EXPECT_TRUE(SetupKeyFolder().empty());
    EXPECT_FALSE(Exists(ShellExtension()));
}
}  // namespace
