// Destinations the real Setup.exe refuses, in quiet mode and on the wizard's welcome page: a
// refused destination writes nothing and starts nothing; a destination Windows would rename is
// installed under the name Windows gives it.
#include "framework/UniqueResource.h"
#include "MachineSnapshot.h"
#include "pages/PageIds.h"
#include "SampleMediumTest.h"

#include <gtest/gtest.h>
#include <shlobj.h>

namespace {
constexpr wchar_t kSetupKey[] = L"SOFTWARE\\Hollenby\\Tolvera\\Tolvera_Setup";

// Returns an empty string when the shell cannot supply the folder.
std::wstring SpecialFolder(int csidl) {
    wchar_t folder[MAX_PATH] = L"";
    return SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder)) ? folder : L"";
}

std::wstring SystemFolder() {
    wchar_t folder[MAX_PATH] = L"";
    GetSystemDirectoryW(folder, MAX_PATH);
    return folder;
}

// Tells two states apart: a missing key gives the marker text "no setup key", while a key without
// a readable "path" value gives an empty string.
std::wstring SetupKeyPath() {
    UniqueRegKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSetupKey, 0, KEY_READ, key.Put()) != ERROR_SUCCESS) return L"no setup key";
    wchar_t path[MAX_PATH] = L"";
    // Registry strings need not be stored with a terminator. Offering 518 of the 520 bytes keeps
    // the last zeroed character out of reach, so the buffer still ends.
    DWORD size = sizeof path - sizeof(wchar_t);
    RegQueryValueExW(key.Get(), L"path", nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size);
    return path;
}

class DestinationTest : public SampleMediumTest {
protected:
    DestinationTest() : SampleMediumTest(L"destination") {}

    DWORD RunQuiet(const std::wstring& targetSwitch) { return RunSetup(L"quiet=1 " + targetSwitch); }
};

// Each destination must fail with 1603, add nothing to the machine snapshot, create no setup key,
// start no program and log the refusal. The checks are EXPECTs, so one failing destination does
// not hide the results of those after it.
TEST_F(DestinationTest, QuietInstallRefusesWhatThePagesRefuseAndWhatTheUninstallerProtects) {
    struct Case {
        const char* what;
        std::wstring target;
    };
    const Case cases[] = {
        {"the drive root", L"C:\\"},
        {"the Windows folder", L"C:\\windows"},
        {"an empty destination", L""},
        {"the system folder", SystemFolder()},
        {"the program files folder", SpecialFolder(CSIDL_PROGRAM_FILES)},
        {"the common files folder", SpecialFolder(CSIDL_PROGRAM_FILES_COMMON)},
        {"the profile folder", SpecialFolder(CSIDL_PROFILE)},
        {"the temporary folder", TemporaryFolder()},
        {"the common desktop", SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY)},
        {"an invalid first character", L"C:\\*Apps"},
    };
    for (const Case& c : cases) {
        // Removes the previous case's log, so that the " refused: " and exit code texts found
        // below come from this run.
        DeleteFileW(LogPath().c_str());
        const MachineSnapshot before = MachineSnapshot::Take();
        EXPECT_EQ(RunQuiet(L"TARGETDIR=\"" + c.target + L"\""), 1603u) << c.what << "\n" << DiagnosticLog();
        const MachineSnapshot after = MachineSnapshot::Take();
        EXPECT_TRUE(after.Minus(before).empty()) << c.what << " wrote:\n" << Utf8Lines(after.Minus(before));
        EXPECT_EQ(SetupKeyPath(), L"no setup key") << c.what;
        EXPECT_TRUE(journal_.Lines().empty()) << c.what << " started:\n" << Utf8Lines(journal_.Lines());
        const std::string log = DiagnosticLog();
        EXPECT_NE(log.find(" refused: "), std::string::npos) << c.what << "\n" << log;
        EXPECT_NE(log.find("exit code 1603"), std::string::npos) << c.what << "\n" << log;
    }
}

// Windows drops trailing dots and spaces from a folder name, so "C:\Rel Dots. . ." becomes "C:\Rel
// Dots". The files, the setup key and the command line passed on must all carry the shortened
// name.
TEST_F(DestinationTest, QuietInstallTakesTheNameWindowsGivesTheFolder) {
    const std::wstring installed = L"C:\\Rel Dots";
    // The folder is a fixed path, so leftovers of an earlier run could satisfy the checks below.
    // The EXPECTs do not return early, so the removal at the end is reached even when one fails.
    RemoveSampleProduct(installed);
    EXPECT_EQ(RunQuiet(L"TARGETDIR=\"C:\\Rel Dots. . .\""), 0u) << DiagnosticLog();
    EXPECT_TRUE(Exists(installed + L"\\tolv.exe")) << DiagnosticLog();
    EXPECT_TRUE(Exists(installed + L"\\Setup.exe"));
    EXPECT_EQ(SetupKeyPath(), installed);
    // The closing quote right after "Dots" is what proves the name was shortened before it was
    // handed on; the untrimmed name would not match.
    EXPECT_EQ(journal_.LinesWith(L"TARGETDIR=\"C:\\Rel Dots\" ").size(), 1u) << Utf8Lines(journal_.Lines());
    RemoveSampleProduct(installed);
}

// One wizard run serves all the cases: each refusal must show its message and leave the same page
// open for the next path.
TEST_F(DestinationTest, WelcomePageShowsWhyAndKeepsThePage) {
    struct Case {
        std::wstring typed;
        const wchar_t* message;
    };
    const wchar_t kProtected[] =
        L"The software cannot be installed into a system folder or a folder that holds one, please input again.";
    const wchar_t kInvalid[] = L"Invalid characters in path name.\nThe following characters are not valid in path names: / : * ? \" < > |";
    // The last two paths have no drive letter, yet must get the invalid characters message too.
    const Case cases[] = {
        {L"C:\\windows", kProtected},
        {SystemFolder(), kProtected},
        {SpecialFolder(CSIDL_PROGRAM_FILES), kProtected},
        {L"C:\\*Apps", kInvalid},
        {L"\\*Apps", kInvalid},
        {L"\\|x", kInvalid},
    };
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr);
    wizard_.Press(welcome, IDC_LICENSE_TICK);
    for (const Case& c : cases) {
        ExpectDestinationRefused(welcome, c.typed, c.message);
        // An ASSERT, because the later cases type into this same window handle and would mean
        // nothing if the page had been replaced.
        ASSERT_EQ(wizard_.CurrentPage(), welcome) << ToUtf8(c.typed);
    }
    EXPECT_EQ(SetupKeyPath(), L"no setup key");
    EXPECT_TRUE(journal_.Lines().empty()) << Utf8Lines(journal_.Lines());
    // The log doubles backslashes, so C:\windows is logged as C:\\windows, which takes four
    // backslashes in this literal.
    EXPECT_NE(DiagnosticLog().find("destination \"C:\\\\windows\" refused: it is the Windows folder"), std::string::npos)
        << DiagnosticLog();
    // Cancelling leads to the failure page, which must be closed before the process ends. The exit
    // code is then 1602, the Windows Installer code for a user's cancel, not the 1603 of a refused
    // quiet install.
    wizard_.Press(welcome, IDCANCEL);
    HWND failure = wizard_.WaitFor(WizardPage::Failure);
    ASSERT_NE(failure, nullptr);
    wizard_.Press(failure, IDC_NEXT);
    EXPECT_EQ(wizard_.WaitForExit(), 1602u);
}
}  // namespace
