// Destinations the real Setup.exe refuses, in quiet mode and on the wizard's welcome page: a
// refused destination writes nothing and starts nothing; a destination Windows would rename is
// installed under the name Windows gives it; the spelling that installs also removes.
#include "framework/DiagnosticLog.h"
#include "framework/UniqueResource.h"
#include "MachineSnapshot.h"
#include "pages/PageIds.h"
#include "SampleMediumTest.h"
#include "texts/ExitCodes.h"

#include <gtest/gtest.h>
#include <shlobj.h>

namespace {
// Opened below HKEY_LOCAL_MACHINE, and read-only: the tests look at what Setup.exe left here and
// don't write to it themselves.
constexpr wchar_t kSetupKey[] = L"SOFTWARE\\Hollenby\\Tolvera\\Tolvera_Setup";

// Gives an empty string when the shell cannot name the folder, so a failed lookup is not told
// apart from a folder without a name.
std::wstring SpecialFolder(int csidl) {
    wchar_t folder[MAX_PATH] = L"";
    return SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder)) ? folder : L"";
}

std::wstring SystemFolder() {
    wchar_t folder[MAX_PATH] = L"";
    GetSystemDirectoryW(folder, MAX_PATH);
    return folder;
}

// Returns the installed folder as the registry holds it. A missing key gives the text "no setup
// key", which no folder path equals, so a test can compare one string both for "installed there"
// and for "not installed". A key without a readable "path" value gives an empty string, which
// matches neither.
std::wstring SetupKeyPath() {
    UniqueRegKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSetupKey, 0, KEY_READ, key.Put()) != ERROR_SUCCESS) return L"no setup key";
    wchar_t path[MAX_PATH] = L"";
    // One character less than the buffer holds: the array starts zeroed, and a registry string may
    // be stored without its terminator, so the last element has to stay zero for the text to end.
    DWORD size = sizeof path - sizeof(wchar_t);
    RegQueryValueExW(key.Get(), L"path", nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size);
    return path;
}

// The quotes keep a folder with blanks in one switch: C:\Rel Dots becomes TARGETDIR="C:\Rel Dots".
// The cases that need an unquoted value write the switch out themselves.
std::wstring Switch(const std::wstring& folder) { return L"TARGETDIR=\"" + folder + L"\""; }

// Fixture for destinations given on the command line or typed on the welcome page. The tests judge
// a run from outside, by its exit code, the diagnostic log, the setup key, the files and the
// journal of started programs.
class DestinationTest : public SampleMediumTest {
protected:
    DestinationTest() : SampleMediumTest(L"destination") {}

    DWORD RunQuiet(const std::wstring& targetSwitch) { return RunSetup(L"quiet=1 " + targetSwitch); }
    // A folder that holds another program's install.log, and nothing of this product's.
    std::wstring ForeignFolder() const {
        // The folder sits beside target_, not in it, so cleaning target_ does not cover it: each
        // test that calls this removes the folder at its end. The log names only paths under
        // C:\Other, which is what makes it another program's.
        const std::wstring folder = target_ + L" foreign";
        CreateDirectoryW(folder.c_str(), nullptr);
        WriteBytes(folder + L"\\install.log", "CreateDirectory: \"C:\\Other\" created\r\nFile: wrote 10 to \"C:\\Other\\a.exe\"\r\n");
        return folder;
    }
};

TEST_F(DestinationTest, QuietInstallRefusesWhatThePagesRefuseAndWhatTheUninstallerProtects) {
    struct Case {
        const char* what;
        std::wstring targetSwitch;
        std::wstring untouched;  // a folder the refusal must not make, or none
    };
    const std::wstring foreign = ForeignFolder();
    // Kept from before the first run, so that the comparison after the loop covers all the
    // refusals together.
    const std::string foreignLog = ReadBytes(foreign + L"\\install.log");
    const Case cases[] = {
        {"the drive root", Switch(L"C:\\"), L""},
        {"the Windows folder", Switch(L"C:\\windows"), L""},
        {"an empty destination", Switch(L""), L""},
        {"an empty, unquoted destination", L"TARGETDIR=", L""},
        {"the system folder", Switch(SystemFolder()), L""},
        {"the program files folder", Switch(SpecialFolder(CSIDL_PROGRAM_FILES)), L""},
        {"the common files folder", Switch(SpecialFolder(CSIDL_PROGRAM_FILES_COMMON)), L""},
        {"the profile folder", Switch(SpecialFolder(CSIDL_PROFILE)), L""},
        {"the temporary folder", Switch(TemporaryFolder()), L""},
        {"the common desktop", Switch(SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY)), L""},
        {"an invalid first character", Switch(L"C:\\*Apps"), L""},
        {"a device name as the last name", Switch(L"C:\\tolv-device\\lpt1"), L"C:\\tolv-device"},
        {"a device name inside the path", Switch(L"C:\\tolv-device\\con\\Tolvera"), L"C:\\tolv-device"},
        {"a device name with an extension", Switch(L"C:\\tolv-device\\nul.txt"), L"C:\\tolv-device"},
        {"a folder holding another program's install.log", Switch(foreign), L""},
    };
    for (const Case& c : cases) {
        // The searches below must find this case's lines; a " refused: " left by the case before
        // would satisfy them.
        DeleteFileW(LogPath().c_str());
        // Three cases share C:\tolv-device, so one that made it must not fail the next.
        // RemoveDirectoryW takes only an empty folder, so anything with contents stays and is
        // reported by the check below.
        if (!c.untouched.empty()) RemoveDirectoryW(c.untouched.c_str());
        const MachineSnapshot before = MachineSnapshot::Take();
        EXPECT_EQ(RunQuiet(c.targetSwitch), DWORD{kExitFatalFailure}) << c.what << "\n" << DiagnosticLog();
        if (!c.untouched.empty()) {
            EXPECT_FALSE(Exists(c.untouched)) << c.what;
        }
        // Taken after the exit, and compared with the snapshot from just before the start, so that
        // only what came up during this run counts.
        const MachineSnapshot after = MachineSnapshot::Take();
        EXPECT_TRUE(after.Minus(before).empty()) << c.what << " wrote:\n" << Utf8Lines(after.Minus(before));
        EXPECT_EQ(SetupKeyPath(), L"no setup key") << c.what;
        EXPECT_TRUE(journal_.Lines().empty()) << c.what << " started:\n" << Utf8Lines(journal_.Lines());
        const std::string log = DiagnosticLog();
        EXPECT_NE(log.find(" refused: "), std::string::npos) << c.what << "\n" << log;
        EXPECT_NE(log.find("exit code 1603"), std::string::npos) << c.what << "\n" << log;
    }
    // The other program's log is as it was, and nothing of this product's joined it.
    EXPECT_EQ(ReadBytes(foreign + L"\\install.log"), foreignLog);
    EXPECT_FALSE(Exists(foreign + L"\\install.record"));
    RemoveSampleProduct(foreign);
}

// Each spelling a quiet install accepts is stored with its drive, and the same spelling removes
// the installation again.
TEST_F(DestinationTest, TheSpellingThatInstallsAlsoRemoves) {
    struct Case {
        const char* what;
        std::wstring spelling;
        std::wstring folder;
    };
    // "spelling" goes on the command line, "folder" is what must appear on disk, in the setup key
    // and in install.log. The first case gains its drive, C:, from the current directory; the
    // second loses its last blank, as Windows drops it from a name.
    const Case cases[] = {
        {"a path from the current drive's root", L"\\tolv-root-path", L"C:\\tolv-root-path"},
        {"a trailing blank", L"C:\\tolv trailing ", L"C:\\tolv trailing"},
    };
    // The current directory belongs to the whole test process, so it is put back after the loop.
    // The loop uses EXPECT only: an ASSERT would return from the test early and leave later tests
    // in C:\.
    wchar_t saved[MAX_PATH] = L"";
    GetCurrentDirectoryW(MAX_PATH, saved);
    SetCurrentDirectoryW(L"C:\\");  // Setup.exe starts on drive C
    for (const Case& c : cases) {
        RemoveSampleProduct(c.folder);
        EXPECT_EQ(RunQuiet(Switch(c.spelling)), 0u) << c.what << "\n" << DiagnosticLog();
        EXPECT_TRUE(Exists(c.folder + L"\\Setup.exe")) << c.what;
        EXPECT_EQ(SetupKeyPath(), c.folder) << c.what;
        EXPECT_NE(DiagnosticLog().find(ToUtf8(L"taken as " + LogQuote(c.folder))), std::string::npos) << c.what;
        EXPECT_NE(ReadBytes(c.folder + L"\\install.log").find(ToUtf8(L"CreateDirectory: \"" + c.folder + L"\" created")),
                  std::string::npos)
            << c.what;
        // The removal gets the spelling as typed, not the folder from the setup key, so it has to
        // resolve the name the same way the installation did.
        EXPECT_EQ(RunSetup(L"quiet=1 Uninstall=1 " + Switch(c.spelling)), 0u) << c.what << "\n" << DiagnosticLog();
        EXPECT_FALSE(Exists(c.folder)) << c.what << "\n" << DiagnosticLog();
        RemoveSampleProduct(c.folder);
    }
    SetCurrentDirectoryW(saved);
}

// uninst.exe goes at the end of the installation only where a program of the installation
// wrote it; one the destination held before is not the installation's.
TEST_F(DestinationTest, UninstExeGoesOnlyWhenTheInstallationWroteIt) {
    // A file on the medium, not in the destination: it is there only while the case with "written"
    // set runs, and reaches the destination only if a sub-installer puts it there.
    const std::wstring payload = medium_.File(L"files\\payload\\tolv_help\\uninst.exe");
    struct Case {
        const char* what;
        bool beforehand;
        bool written;
        bool kept;
    } cases[] = {
        {"the user's, there before", true, false, true},
        {"written by a sub-installer", false, true, false},
    };
    for (const Case& c : cases) {
        RemoveSampleProduct(target_);
        CreateDirectoryW(target_.c_str(), nullptr);
        if (c.beforehand) {
            ASSERT_TRUE(WriteBytes(target_ + L"\\uninst.exe", "the user's own uninstaller"));
        }
        if (c.written) {
            ASSERT_TRUE(WriteBytes(payload, "the sub-installer's uninstaller"));
        }
        EXPECT_EQ(RunQuiet(Switch(target_)), 0u) << c.what << "\n" << DiagnosticLog();
        EXPECT_TRUE(Exists(target_ + L"\\Help\\Tolvera.txt")) << c.what << ": the payload beside uninst.exe was installed";
        EXPECT_EQ(Exists(target_ + L"\\uninst.exe"), c.kept) << c.what;
        // Existence alone would not show a replaced file; the contents tell the user's own one
        // from the sub-installer's.
        if (c.kept) {
            EXPECT_EQ(ReadBytes(target_ + L"\\uninst.exe"), "the user's own uninstaller");
        }
        // The medium is shared by the cases, so the payload must not reach the next one. Where
        // none was written the call simply fails, which does no harm.
        DeleteFileW(payload.c_str());
    }
}

// A removal refuses, before anything runs, what an installation would refuse.
TEST_F(DestinationTest, QuietRemovalOfARefusedSpellingRunsNothing) {
    const std::wstring foreign = ForeignFolder();
    // The first element is spelled out as std::wstring because a braced list in a range-for needs
    // elements of one type, and Switch returns that type.
    for (const std::wstring& targetSwitch : {std::wstring(L"TARGETDIR="), Switch(L"C:\\tolv-device\\lpt1"), Switch(foreign)}) {
        DeleteFileW(LogPath().c_str());
        EXPECT_EQ(RunSetup(L"quiet=1 Uninstall=1 " + targetSwitch), DWORD{kExitFatalFailure}) << ToUtf8(targetSwitch) << "\n" << DiagnosticLog();
        // The refusal has to come before the uninstall sequence is announced in the log; the exit
        // code alone would also fit a removal that began and then failed.
        EXPECT_EQ(DiagnosticLog().find("uninstall sequence for"), std::string::npos) << ToUtf8(targetSwitch);
        EXPECT_NE(DiagnosticLog().find(" refused: "), std::string::npos) << ToUtf8(targetSwitch) << "\n" << DiagnosticLog();
    }
    EXPECT_TRUE(Exists(foreign + L"\\install.log"));
    RemoveSampleProduct(foreign);
}

// Windows drops dots and blanks from the end of a name, so "Rel Dots. . ." becomes "Rel Dots". The
// setup key and the switch handed to the sub-installer must carry the shortened name too, or they
// would differ from the folder on disk.
TEST_F(DestinationTest, QuietInstallTakesTheNameWindowsGivesTheFolder) {
    const std::wstring installed = L"C:\\Rel Dots";
    RemoveSampleProduct(installed);
    EXPECT_EQ(RunQuiet(L"TARGETDIR=\"C:\\Rel Dots. . .\""), 0u) << DiagnosticLog();
    EXPECT_TRUE(Exists(installed + L"\\tolv.exe")) << DiagnosticLog();
    EXPECT_TRUE(Exists(installed + L"\\Setup.exe"));
    EXPECT_EQ(SetupKeyPath(), installed);
    // The closing quote and the blank after it are part of the search, so a name with dots still
    // on its end does not match.
    EXPECT_EQ(journal_.LinesWith(L"TARGETDIR=\"C:\\Rel Dots\" ").size(), 1u) << Utf8Lines(journal_.Lines());
    RemoveSampleProduct(installed);
}

TEST_F(DestinationTest, WelcomePageShowsWhyAndKeepsThePage) {
    struct Case {
        std::wstring typed;
        const wchar_t* message;
    };
    const wchar_t kProtected[] =
        L"The software cannot be installed into a system folder or a folder that holds one, please input again.";
    const wchar_t kInvalid[] = L"Invalid characters in path name.\nThe following characters are not valid in path names: / : * ? \" < > |";
    // Building this table already creates the foreign folder, before the wizard starts. The two
    // invalid names without a drive must get the message about characters, like the one with a
    // drive.
    const Case cases[] = {
        {L"C:\\windows", kProtected},
        {SystemFolder(), kProtected},
        {SpecialFolder(CSIDL_PROGRAM_FILES), kProtected},
        {L"C:\\*Apps", kInvalid},
        {L"\\*Apps", kInvalid},
        {L"\\|x", kInvalid},
        {L"C:\\tolv-device\\lpt1", L"Path input error, please input again."},
        {ForeignFolder(), L"This folder holds the installation log of another program, please choose another folder."},
    };
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr);
    wizard_.Press(welcome, IDC_LICENSE_TICK);
    for (const Case& c : cases) {
        ExpectDestinationRefused(welcome, c.typed, c.message);
        // Fatal, because the next case types into the same window: once the wizard has moved on,
        // the remaining cases would say nothing about this page.
        ASSERT_EQ(wizard_.CurrentPage(), welcome) << ToUtf8(c.typed);
    }
    EXPECT_EQ(SetupKeyPath(), L"no setup key");
    EXPECT_TRUE(journal_.Lines().empty()) << Utf8Lines(journal_.Lines());
    // The log doubles backslashes, and the C++ literal doubles them again, so four here stand for
    // one in the path.
    EXPECT_NE(DiagnosticLog().find("destination \"C:\\\\windows\" refused: it is the Windows folder"), std::string::npos)
        << DiagnosticLog();
    // Cancelling does not end the wizard at once: it shows the failure page first, and the exit
    // code comes after that page is left.
    wizard_.Press(welcome, IDCANCEL);
    HWND failure = wizard_.WaitFor(WizardPage::Failure);
    ASSERT_NE(failure, nullptr);
    wizard_.Press(failure, IDC_NEXT);
    EXPECT_EQ(wizard_.WaitForExit(), DWORD{kExitUserCancelled});
    EXPECT_FALSE(Exists(L"C:\\tolv-device"));
    RemoveSampleProduct(target_ + L" foreign");
}
}  // namespace
