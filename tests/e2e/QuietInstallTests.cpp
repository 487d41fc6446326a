// Setup.exe quiet=1 on a copy of the sample medium: the product really installs under Wine,
// and the machine is cleaned again after each test.
#include "SampleProduct.h"
#include "SetupRun.h"
#include "UniqueResource.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
class QuietInstallTest : public ::testing::Test {
protected:
    QuietInstallTest() : medium_(L"quiet"), journal_(medium_.File(L"journal.txt")) {
        target_ = medium_.Path() + L"-Tolvera Target";
        RemoveSampleProduct(target_);
    }
    ~QuietInstallTest() override { RemoveSampleProduct(target_); }

    // Runs Setup.exe from the medium copy and returns its exit code.
    DWORD Run(const std::wstring& arguments) {
        ChildProcess setup;
        std::wstring log = medium_.File(L"diagnostic.log");
        if (!setup.Start(Quote(medium_.File(L"Setup.exe")) + L" " + arguments + L" LOG=" + Quote(log))) return ~0u;
        if (!setup.Wait(240000)) return ~0u;
        return setup.ExitCode();
    }
    std::wstring TargetSwitch() const { return L"TARGETDIR=\"" + target_ + L"\\\""; }
    bool Exists(const std::wstring& path) const { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
    std::string DiagnosticLog() const { return ReadBytes(medium_.File(L"diagnostic.log")); }

    MediumCopy medium_;
    ProgramJournal journal_;
    std::wstring target_;
};

TEST_F(QuietInstallTest, InstallsTheProductWithoutUninstallEntryOrShortcuts) {
    ASSERT_EQ(Run(L"quiet=1 " + TargetSwitch()), 0u) << DiagnosticLog();
    for (const wchar_t* file : {L"tolv.exe", L"dwgthumb.dll", L"DaveVarivezid.exe", L"doconv.exe", L"Website.url",
                                L"kvrunist.exe", L"Setup.exe", L"IntallerRes.dll", L"Setup.ini", L"Help\\Tolvera.txt",
                                L"Converters\\formats.txt"})
        EXPECT_TRUE(Exists(target_ + L"\\" + file)) << Utf8(file);
    EXPECT_FALSE(Exists(target_ + L"\\Samples")) << "an unselected component was installed";

    // The setup key holds the folder without quotes and trailing backslash.
    UniqueRegKey setupKey;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Hollenby\\Tolvera\\Tolvera_Setup", 0, KEY_READ, setupKey.Put()),
              ERROR_SUCCESS);
    wchar_t path[MAX_PATH] = L"";
    DWORD size = sizeof path;
    RegQueryValueExW(setupKey.Get(), L"path", nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size);
    EXPECT_EQ(std::wstring(path), target_);

    UniqueRegKey entry;
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tolvera2019_", 0,
                            KEY_READ, entry.Put()),
              ERROR_SUCCESS);
    EXPECT_FALSE(Exists(CommonDesktopFolder() + L"\\Tolvera2019.lnk"));
    EXPECT_FALSE(Exists(CommonProgramsFolder() + L"\\Hollenby"));
    EXPECT_TRUE(Exists(CommonFilesFolder() + L"\\Hollenby\\dwgthumb.dll"));

    // install.log holds only the folders the setup program made: the destination first, then
    // the one the shell extension's copy needed.
    const std::string destination = Utf8(target_);
    const std::string folder = Utf8(CommonFilesFolder() + L"\\Hollenby");
    EXPECT_EQ(ReadBytes(target_ + L"\\install.log"),
              "\r\r\nCreateDirectory: \"" + destination + "\" (0)\r\r\nCreateDirectory: \"" + destination + "\" created" +
                  "\r\r\nCreateDirectory: \"" + folder + "\" (0)\r\r\nCreateDirectory: \"" + folder + "\" created");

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
        EXPECT_EQ(journal_.LinesWith(L"-Regserver").size(), test.second ? 1u : 0u) << Utf8(test.first);
        EXPECT_EQ(journal_.LinesWith(std::wstring(L" NUM=") + test.first + L" WorkspaceName=1").size(), 1u)
            << Utf8(test.first);
        RemoveSampleProduct(target_);
        DeleteFileW(medium_.File(L"journal.txt").c_str());
    }
}

TEST_F(QuietInstallTest, FailedParserPackageStopsWithFatalExitCode) {
    medium_.Replace(L"Msi\\msxml6.msi", BuildFolder() + L"\\test-packages\\failing.msi");
    ChildProcess setup;
    ASSERT_TRUE(setup.Start(Quote(medium_.File(L"Setup.exe")) + L" quiet=1 " + TargetSwitch()));
    // Windows Installer may show the package's own message; the quiet install adds none.
    DriverResult box = RunDriver(L"--timeout 20000 --pid " + std::to_wstring(setup.Id()) + L" answer-box OK");
    if (box.exitCode == 0) {
        EXPECT_EQ(box.text.find(L"Msi Install Failed!"), std::wstring::npos) << Utf8(box.text);
    }
    ASSERT_TRUE(setup.Wait(120000));
    EXPECT_EQ(setup.ExitCode(), 1603u);
    EXPECT_GE(journal_.IndexOf(L"vcredist_x64_10.exe"), 0);
    EXPECT_EQ(journal_.IndexOf(L"tolv_global.exe"), -1);
    // The destination was made before the first program ran; nothing of the product is in it.
    WIN32_FIND_DATAW entry;
    std::vector<std::wstring> names;
    HANDLE find = FindFirstFileW((target_ + L"\\*").c_str(), &entry);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
        if (entry.cFileName[0] != L'.') names.push_back(entry.cFileName);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"install.log", L"install.record"}));
}

TEST_F(QuietInstallTest, DestinationThatCannotBeMadeIsAFailure) {
    // A file stands where the destination's parent folder would be.
    ASSERT_TRUE(WriteBytes(target_, "a file, not a folder"));
    EXPECT_EQ(Run(L"quiet=1 TARGETDIR=\"" + target_ + L"\\Tolvera\""), 1603u);
    EXPECT_NE(DiagnosticLog().find("the destination folder was not created"), std::string::npos);
    DeleteFileW(target_.c_str());
}

TEST_F(QuietInstallTest, MissingSubInstallerShowsTheRunnersBoxAndStops) {
    medium_.Remove(L"files\\tolv_help.exe");
    ChildProcess setup;
    ASSERT_TRUE(setup.Start(Quote(medium_.File(L"Setup.exe")) + L" quiet=1 " + TargetSwitch()));
    DriverResult box = RunDriver(L"--timeout 60000 --pid " + std::to_wstring(setup.Id()) + L" answer-box OK");
    ASSERT_EQ(box.exitCode, 0u);
    EXPECT_EQ(box.caption, L"Setup");
    EXPECT_EQ(box.text, L"File :'" + medium_.File(L"files\\tolv_help.exe") + L"' does not exist!");
    ASSERT_TRUE(setup.Wait(60000));
    EXPECT_EQ(setup.ExitCode(), 1603u);
    EXPECT_EQ(journal_.IndexOf(L"tolv_encryption.exe"), -1);
    EXPECT_FALSE(Exists(target_ + L"\\Setup.exe"));
}
}  // namespace
