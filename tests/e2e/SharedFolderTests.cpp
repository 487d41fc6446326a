// Installing into a folder that already holds the user's files, and into new folders with new
// parents: after the removal (or the roll-back of a failed installation) the user's files are
// all there and nothing of the product is left on the machine.
#include "MachineSnapshot.h"
#include "pages/PageIds.h"
#include "SampleMediumTest.h"
#include "SetupRun.h"
#include "texts/ExitCodes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Runs real installations, removals and roll-backs against C:\Shared Work and against new folders,
// then checks the files, the registry and the uninstaller's log. The fixture clears these
// destinations before and after each test; as their paths are fixed, two tests must not run at the
// same time. The wizard tests follow the pages one by one, the quiet ones pass everything on the
// command line. TUninstall.exe may still work after Setup.exe has ended, so it has to be waited
// for before the folder is judged. Where a MachineSnapshot is taken before and after, the
// difference must be empty in both directions.
const std::wstring kSharedFolder = L"C:\\Shared Work";
const std::wstring kUninstallEntry = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tolvera2019_";

// The user's files, at two depths, with their contents.
const std::pair<const wchar_t*, const char*> kUserFiles[] = {
    {L"keep.txt", "the user's own notes"},
    {L"notes\\keep2.txt", "more of the user's notes"},
};

class SharedFolderTest : public SampleMediumTest {
protected:
    SharedFolderTest() : SampleMediumTest(L"shared") {
        // Remains of a run that broke off before its destructor would count as the user's content,
        // and the exact folder list in ExpectUserFilesOnly would fail.
        CleanUp();
        // The log lies in the temporary folder, outside the destinations, so it can still be read
        // once the product's folder is gone.
        uninstallerLog_ = TemporaryFolder() + L"TUninstall.log";
        DeleteFileW(uninstallerLog_.c_str());
    }
    ~SharedFolderTest() override {
        // A roll-back or removal may still run on its own.
        FinishUninstaller();
        // This must come after FinishUninstaller: deleting the trees under a working uninstaller
        // would race with it for the same files.
        CleanUp();
    }

    // The test's own destinations only.
    void CleanUp() {
        RemoveSampleProduct(kSharedFolder);
        // The std::wstring around the literal is needed: a braced list in a range-for must have
        // elements of one type. The second and third folders are the outermost ones of the two
        // cases in QuietRoundTripIntoNewFoldersLeavesNoResidue, so a case that stops halfway is
        // cleared too.
        for (const std::wstring& folder : {kSharedFolder, std::wstring(L"C:\\\u8F6F\u4EF6"), LongPathRoot()}) RemoveTree(folder);
    }
    static std::wstring LongPathRoot() { return ProgramFiles() + L"\\Hollenby\\Tolvera Deep Install Folder With A Long Name"; }
    // In a 32-bit test program on 64-bit Windows this variable names the x86 folder.
    static std::wstring ProgramFiles() {
        wchar_t folder[MAX_PATH] = L"";
        GetEnvironmentVariableW(L"ProgramFiles", folder, MAX_PATH);
        return folder;
    }

    // The ASSERT in here leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well. CreateDirectoryW makes one level at a time, hence the parent first;
    // its result is not checked, as a missing folder shows when WriteBytes fails.
    void PutUserFiles() {
        CreateDirectoryW(kSharedFolder.c_str(), nullptr);
        CreateDirectoryW((kSharedFolder + L"\\notes").c_str(), nullptr);
        for (const auto& file : kUserFiles) ASSERT_TRUE(WriteBytes(kSharedFolder + L"\\" + file.first, file.second));
    }
    void ExpectUserFilesOnly() {
        for (const auto& file : kUserFiles)
            EXPECT_EQ(ReadBytes(kSharedFolder + L"\\" + file.first), file.second) << ToUtf8(file.first) << "\n" << UninstallerLog();
        // The comparison is exact, in order too: one forgotten install.record fails it just as a
        // lost keep.txt does.
        EXPECT_EQ(FolderContent(kSharedFolder), (std::vector<std::wstring>{L"keep.txt", L"notes", L"notes\\keep2.txt"}))
            << UninstallerLog();
    }

    // The quotes keep a path with spaces in one piece: quiet=1 TARGETDIR="C:\Shared Work".
    DWORD QuietInstall(const std::wstring& target) { return RunSetup(L"quiet=1 TARGETDIR=\"" + target + L"\""); }
    // The removal hands over to the uninstaller, which may end with a box: it is answered when it comes.
    DWORD QuietUninstall(const std::wstring& target) {
        DeleteFileW(uninstallerLog_.c_str());
        // The result is the exit code of the Setup.exe run, not that of TUninstall.exe, whose
        // outcome is read from its log.
        DWORD exitCode = RunSetup(L"Uninstall=1 TARGETDIR=\"" + target + L"\"");
        FinishUninstaller();
        return exitCode;
    }
    // Alternates between waiting 200 ms for the process to go and giving the driver a second to
    // press OK. Returns the last box answered; with none, exitCode stays ~0u and the text empty.
    // After two minutes it gives up without a failure of its own, and the caller's checks have to
    // show it.
    DriverResult FinishUninstaller() {
        DriverResult box;
        const DWORD start = GetTickCount();
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to
        // 0x00000100 it gives 512.
        while (!WaitUntilNoProcessNamed(L"TUninstall.exe", 200) && GetTickCount() - start < 120000) {
            DriverResult seen = RunDriver(L"--timeout 1000 --caption Tolvera2019 answer-box OK");
            // A round without a box must not overwrite the one answered earlier, whose text the
            // caller compares.
            if (seen.exitCode == 0) box = seen;
        }
        return box;
    }
    std::string UninstallerLog() const { return ReadBytes(uninstallerLog_); }

    // Welcome page: destination typed, licence ticked, Install now, the not-empty question answered Yes.
    HWND ExpressInstallIntoSharedFolder() {
        if (!wizard_.InstallNow(kSharedFolder)) return nullptr;
        DriverResult question = wizard_.AnswerBox(L"Yes");
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void; the
        // callers assert on the returned window instead.
        EXPECT_EQ(question.text, kSharedFolder + L" is not empty. Are you sure you want to install to this position?");
        return wizard_.WaitFor(WizardPage::Progress);
    }

    std::wstring uninstallerLog_;
};

TEST_F(SharedFolderTest, WizardRemovalKeepsTheUsersFilesInTheChosenFolder) {
    ASSERT_NO_FATAL_FAILURE(PutUserFiles());
    ASSERT_TRUE(Start());
    ASSERT_NE(ExpressInstallIntoSharedFolder(), nullptr) << DiagnosticLog();
    HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
    ASSERT_NE(finish, nullptr) << DiagnosticLog();
    wizard_.Press(finish, IDC_NEXT);
    ASSERT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();
    // Proves that the product really went into the folder; without it the final check could pass
    // on an installation that placed nothing.
    ASSERT_TRUE(Exists(kSharedFolder + L"\\tolv.exe"));
    ASSERT_TRUE(Exists(kSharedFolder + L"\\install.record"));

    DeleteFileW(uninstallerLog_.c_str());
    // The same medium started again now finds the product installed and opens the maintenance page
    // instead of the welcome page.
    ASSERT_TRUE(Start());
    HWND maintenance = wizard_.WaitFor(WizardPage::Maintenance);
    ASSERT_NE(maintenance, nullptr) << DiagnosticLog();
    wizard_.Press(maintenance, IDC_REMOVE);
    wizard_.Press(maintenance, IDC_NEXT);
    EXPECT_EQ(wizard_.AnswerBox(L"Yes").text, L"\nAre you sure you want to uninstall this product?\n");
    EXPECT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();
    DriverResult removed = FinishUninstaller();
    EXPECT_EQ(removed.text, L"Tolvera2019 was removed from your computer.") << UninstallerLog();

    ExpectUserFilesOnly();
    HKEY entry = nullptr;
    // Opening the key must fail. No registry view flag is given, so the view follows the bitness
    // of the test program.
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallEntry.c_str(), 0, KEY_READ, &entry), ERROR_SUCCESS);
    if (entry) RegCloseKey(entry);
    EXPECT_FALSE(Exists(CommonDesktopFolder() + L"\\Tolvera2019.lnk"));
}

TEST_F(SharedFolderTest, RollBackOfAFailedWizardInstallationKeepsTheUsersFiles) {
    ASSERT_NO_FATAL_FAILURE(PutUserFiles());
    // Taken away before the start, the file is missed only once the installation is under way, so
    // there is something to roll back.
    medium_.Remove(L"files\\tolv_help.exe");
    ASSERT_TRUE(Start());
    ASSERT_NE(ExpressInstallIntoSharedFolder(), nullptr) << DiagnosticLog();
    EXPECT_EQ(wizard_.AnswerBox(L"OK", 120000).text, L"File :'" + medium_.File(L"files\\tolv_help.exe") + L"' does not exist!");
    EXPECT_EQ(wizard_.AnswerBox(L"OK", 60000).text, L"tolv_help.exe,Failed to install,Please reinstall!");
    HWND failure = wizard_.WaitFor(WizardPage::Failure, 60000);
    ASSERT_NE(failure, nullptr) << DiagnosticLog();
    // The roll-back is already running: it must not depend on the failure page being closed.
    ASSERT_TRUE(WaitUntilNoProcessNamed(L"TUninstall.exe", 60000));
    wizard_.Press(failure, IDC_NEXT);
    EXPECT_EQ(wizard_.WaitForExit(), DWORD{kExitFatalFailure});
    ExpectUserFilesOnly();
    // The 3 entries are keep.txt, notes and notes\keep2.txt, the same three that
    // ExpectUserFilesOnly lists.
    EXPECT_NE(UninstallerLog().find("existed before: it stays with the 3 entries on its record"), std::string::npos)
        << UninstallerLog();
}

TEST_F(SharedFolderTest, QuietRoundTripKeepsTheUsersFilesAndLeavesNothingElse) {
    ASSERT_NO_FATAL_FAILURE(PutUserFiles());
    // Taken after PutUserFiles, so the user's files belong to the state that has to come back.
    MachineSnapshot before = MachineSnapshot::Take({kSharedFolder});
    ASSERT_EQ(QuietInstall(kSharedFolder), 0u) << DiagnosticLog();
    ASSERT_TRUE(Exists(kSharedFolder + L"\\Help\\Tolvera.txt"));
    // Installing again keeps the first record: the product's files never become the user's.
    const std::string record = ReadBytes(kSharedFolder + L"\\install.record");
    ASSERT_EQ(QuietInstall(kSharedFolder), 0u) << DiagnosticLog();
    EXPECT_EQ(ReadBytes(kSharedFolder + L"\\install.record"), record);

    EXPECT_EQ(QuietUninstall(kSharedFolder), 0u) << DiagnosticLog();
    MachineSnapshot after = MachineSnapshot::Take({kSharedFolder});
    EXPECT_EQ(DescribeUnexpected(after.Minus(before)), "") << "left behind by the installation\n" << UninstallerLog();
    EXPECT_EQ(DescribeUnexpected(before.Minus(after)), "") << "removed though it was not the product's\n" << UninstallerLog();
    ExpectUserFilesOnly();
}

TEST_F(SharedFolderTest, RollBackOfAFailedQuietInstallationKeepsTheUsersFiles) {
    ASSERT_NO_FATAL_FAILURE(PutUserFiles());
    MachineSnapshot before = MachineSnapshot::Take({kSharedFolder});
    // tolv_help.exe runs after the main sub-installers placed the product in the folder.
    SetEnvironmentVariableW(L"TOLV_STUB_EXIT_TOLV_HELP", L"1603");
    const DWORD exitCode = QuietInstall(kSharedFolder);
    // The variable is inherited by child processes, so it is removed before the first check; a
    // failing assertion can't then carry it into later tests.
    SetEnvironmentVariableW(L"TOLV_STUB_EXIT_TOLV_HELP", nullptr);
    EXPECT_EQ(exitCode, DWORD{kExitFatalFailure}) << DiagnosticLog();
    // Shows that the main sub-installer ran before the failure; otherwise the roll-back would have
    // had nothing to undo.
    EXPECT_GE(journal_.IndexOf(L"tolv_global.exe"), 0);
    // The quiet install waited for the roll-back: the machine is as it was when it ends.
    MachineSnapshot after = MachineSnapshot::Take({kSharedFolder});
    EXPECT_EQ(DescribeUnexpected(after.Minus(before)), "") << "left behind by the roll-back\n" << DiagnosticLog();
    EXPECT_EQ(DescribeUnexpected(before.Minus(after)), "") << "removed though it was not the product's\n" << DiagnosticLog();
    ExpectUserFilesOnly();
}

TEST_F(SharedFolderTest, QuietRoundTripIntoNewFoldersLeavesNoResidue) {
    const std::wstring unicodeParent = L"C:\\\u8F6F\u4EF6";
    struct Case {
        const char* what;
        std::wstring target;
        std::wstring topNewFolder;  // the outermost folder the installation makes
    } cases[] = {
        {"long new path with new parents", LongPathRoot() + L"\\Second Level Of New Folders\\Third Level\\Tolvera 2019",
         LongPathRoot()},
        {"path outside the ANSI code page", unicodeParent + L"\\\u5236\u56FE", unicodeParent},
    };
    for (const Case& test : cases) {
        // A folder that existed before would rightly survive the removal, and the check that it is
        // gone would mean nothing.
        ASSERT_FALSE(Exists(test.topNewFolder)) << test.what;
        MachineSnapshot before = MachineSnapshot::Take({test.topNewFolder});
        ASSERT_EQ(QuietInstall(test.target), 0u) << test.what << "\n" << DiagnosticLog();
        ASSERT_TRUE(Exists(test.target + L"\\tolv.exe")) << test.what;
        EXPECT_EQ(QuietUninstall(test.target), 0u) << test.what << "\n" << DiagnosticLog();
        MachineSnapshot after = MachineSnapshot::Take({test.topNewFolder});
        EXPECT_EQ(DescribeUnexpected(after.Minus(before)), "") << test.what << ": left behind\n" << UninstallerLog();
        EXPECT_EQ(DescribeUnexpected(before.Minus(after)), "") << test.what << ": removed though not the product's\n" << UninstallerLog();
        // The parents have to go too: in the second case both the target and the folder above it.
        EXPECT_FALSE(Exists(test.topNewFolder)) << test.what << "\n" << UninstallerLog();
        EXPECT_NE(UninstallerLog().find("everything was removed, exit code 0"), std::string::npos) << test.what << "\n"
                                                                                                    << UninstallerLog();
    }
}

TEST_F(SharedFolderTest, AnInstallationWithoutRecordLosesOnlyTheProductsFiles) {
    // As an installation made before records, manifests and digests existed leaves the folder:
    // no install.record, no install.manifest, no digests in the setup key, and install.log does
    // not show that the setup program made the folder.
    ASSERT_NO_FATAL_FAILURE(PutUserFiles());
    ASSERT_EQ(QuietInstall(kSharedFolder), 0u) << DiagnosticLog();
    // Each deletion is checked, since with one of these files left the test would follow a
    // different path from the one it is meant for.
    for (const wchar_t* file : {L"install.record", L"install.manifest"})
        ASSERT_TRUE(DeleteFileW((kSharedFolder + L"\\" + file).c_str())) << ToUtf8(file);
    // ERROR_SUCCESS also proves that the installation had written the value.
    for (const wchar_t* value : {L"LogDigest", L"RecordDigest", L"ManifestDigest"})
        EXPECT_EQ(RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Hollenby\\Tolvera\\Tolvera_Setup", value),
                  ERROR_SUCCESS)
            << ToUtf8(value);
    EXPECT_EQ(QuietUninstall(kSharedFolder), 0u) << DiagnosticLog();
    ExpectUserFilesOnly();
    const std::string log = UninstallerLog();
    // The log doubles backslashes, so the text looked for reads C:\\Shared Work\\keep.txt. The
    // folder notes is reported as a whole, so keep2.txt has no line to look for here.
    for (const char* name : {"keep.txt", "notes"})
        EXPECT_NE(log.find("left \"C:\\\\Shared Work\\\\" + std::string(name) + "\": not one of the product's files"),
                  std::string::npos)
            << name << "\n" << log;
}
}  // namespace
