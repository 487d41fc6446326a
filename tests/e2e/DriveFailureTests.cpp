// Quiet installs that fail on the drives themselves: a destination drive that is full, and a
// medium that cannot be written. The drives are real (tmpfs mounted by test-drives.sh and
// mapped as Q: and R:); the failed installation must leave the machine as it was.
#include "framework/UniqueResource.h"
#include "SampleMediumTest.h"
#include "texts/ExitCodes.h"

#include <gtest/gtest.h>

namespace {
constexpr wchar_t kFullDrive[] = L"Q:\\";
constexpr wchar_t kReadOnlyMedium[] = L"R:\\";
constexpr wchar_t kSmallDrive[] = L"P:\\";

bool DriveTakesFiles(const std::wstring& root) {
    const std::wstring probe = root + L"tolv-probe.txt";
    if (!WriteBytes(probe, "x")) return false;
    DeleteFileW(probe.c_str());
    return true;
}

class DriveFailureTest : public SampleMediumTest {
protected:
    DriveFailureTest() : SampleMediumTest(L"drives") {}
    ~DriveFailureTest() override {
        if (!filler_.empty()) DeleteFileW(filler_.c_str());
    }

    // Runs Setup.exe quietly into target and returns its exit code.
    DWORD RunQuietInstall(const std::wstring& setupPath, const std::wstring& target) {
        target_ = target;
        RemoveSampleProduct(target_);
        return RunSetup(L"quiet=1 TARGETDIR=" + Quote(target), setupPath);
    }

    // Nothing of the failed installation is left: its folder, the shell extension's copy, the
    // setup key. What was on the drive before stays.
    void ExpectNothingLeft() const {
        EXPECT_FALSE(Exists(target_)) << DiagnosticLog();
        EXPECT_FALSE(Exists(CommonFilesFolder() + L"\\Hollenby"));
        UniqueRegKey key;
        EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Hollenby", 0, KEY_READ, key.Put()), ERROR_SUCCESS);
        EXPECT_NE(DiagnosticLog().find("roll-back: the uninstaller ended with"), std::string::npos) << DiagnosticLog();
        if (!filler_.empty()) {
            EXPECT_TRUE(Exists(filler_)) << "a file that was on the drive before was removed";
        }
    }

    // Fills the drive until only `left` bytes are free.
    bool FillDrive(const std::wstring& root, ULONGLONG left) {
        ULARGE_INTEGER freeBytes{};
        if (!GetDiskFreeSpaceExW(root.c_str(), &freeBytes, nullptr, nullptr) || freeBytes.QuadPart <= left) return false;
        filler_ = root + L"filler.bin";
        return WriteBytes(filler_, std::string(static_cast<size_t>(freeBytes.QuadPart - left), 'f'));
    }

    std::wstring filler_;
};

#define REQUIRE_DRIVE(root, what)                                                                                    \
    if (!Exists(root)) GTEST_SKIP() << ToUtf8(root) << " (" what ") was not made by test-drives.sh: see the output of " \
                                                     "test_drives.start"

TEST_F(DriveFailureTest, FullDestinationDriveWhereTheSubInstallersFilesDoNotFit) {
    REQUIRE_DRIVE(kFullDrive, "a full drive");
    EXPECT_EQ(RunQuietInstall(medium_.File(L"Setup.exe"), std::wstring(kFullDrive) + L"tolvera"), DWORD{kExitFatalFailure}) << DiagnosticLog();
    // The first sub-installer's files fit (or, on a read-only folder, none does): the sequence
    // stops at the first one whose files do not, on its exit code.
    EXPECT_NE(DiagnosticLog().find("ended with error code 1603: the installation fails"), std::string::npos)
        << DiagnosticLog();
    EXPECT_EQ(journal_.IndexOf(L"tolv_encryption.exe"), -1);
    ExpectNothingLeft();
}

TEST_F(DriveFailureTest, FullDestinationDriveWhereTheSetupsOwnFilesDoNotFit) {
    REQUIRE_DRIVE(kFullDrive, "a full drive");
    if (!DriveTakesFiles(kFullDrive)) GTEST_SKIP() << "Q: is a read-only folder here (no tmpfs), it cannot be filled";
    // Sub-installers with small payloads only, and a drive with room for just those.
    for (const wchar_t* program : {L"tolv_global\\tolv.exe", L"tolv_global\\dwgthumb.dll", L"tolv_local\\DaveVarivezid.exe",
                                   L"tolv_local\\doconv.exe", L"kvrinst_x86\\kvrunist.exe"})
        medium_.Remove(std::wstring(L"files\\payload\\") + program);
    ASSERT_TRUE(FillDrive(kFullDrive, 64 * 1024));
    EXPECT_EQ(RunQuietInstall(medium_.File(L"Setup.exe"), std::wstring(kFullDrive) + L"tolvera"), DWORD{kExitFatalFailure}) << DiagnosticLog();
    EXPECT_NE(DiagnosticLog().find("quiet install stopped: copying Setup.exe failed"), std::string::npos) << DiagnosticLog();
    EXPECT_GE(journal_.IndexOf(L"tolv_encryption.exe"), 0) << "every sub-installer ran before the copies";
    ExpectNothingLeft();
}

// 400 of the user's files and 8 KiB left: the record of them cannot be written whole, so the
// installation stops before its first child, and the roll-back, with no record to go by,
// takes none of them.
TEST_F(DriveFailureTest, ARecordThatDoesNotFitStopsTheInstallationBeforeAnythingRuns) {
    REQUIRE_DRIVE(kSmallDrive, "a small tmpfs drive");
    // No "tolv" in the name: the fixture takes such folders away before each installation.
    const std::wstring work = std::wstring(kSmallDrive) + L"drawings";
    RemoveTree(work);
    ASSERT_TRUE(CreateDirectoryW(work.c_str(), nullptr));
    for (int i = 0; i < 400; ++i)
        ASSERT_TRUE(WriteBytes(work + L"\\drawing number " + std::to_wstring(i) + L".dwg", "the user's drawing")) << i;
    ASSERT_TRUE(FillDrive(kSmallDrive, 8 * 1024));
    EXPECT_EQ(RunQuietInstall(medium_.File(L"Setup.exe"), work), DWORD{kExitFatalFailure}) << DiagnosticLog();
    EXPECT_NE(DiagnosticLog().find("install.record could not be written, error"), std::string::npos) << DiagnosticLog();
    EXPECT_EQ(journal_.IndexOf(L"tolv_global.exe"), -1) << "a sub-installer ran";
    EXPECT_FALSE(Exists(work + L"\\install.record"));
    EXPECT_FALSE(Exists(work + L"\\install.record.new"));
    for (int i = 0; i < 400; ++i)
        EXPECT_EQ(ReadBytes(work + L"\\drawing number " + std::to_wstring(i) + L".dwg"), "the user's drawing") << i;
    EXPECT_TRUE(Exists(filler_));
    DeleteFileW(filler_.c_str());
    filler_.clear();
    RemoveTree(work);
}

TEST_F(DriveFailureTest, ReadOnlyMediumRollsBackThroughTheTemporaryFolder) {
    REQUIRE_DRIVE(kReadOnlyMedium, "a read-only medium");
    SetEnvironmentVariableW(L"TOLV_STUB_EXIT_TOLV_LOCAL", L"1603");
    EXPECT_EQ(RunQuietInstall(std::wstring(kReadOnlyMedium) + L"Setup.exe", medium_.Path() + L"-tolvera target"), DWORD{kExitFatalFailure})
        << DiagnosticLog();
    EXPECT_GE(journal_.IndexOf(L"tolv_global.exe"), 0);
    EXPECT_NE(DiagnosticLog().find("the uninstaller runs from the temporary folder"), std::string::npos) << DiagnosticLog();
    EXPECT_FALSE(Exists(std::wstring(kReadOnlyMedium) + L"install.log"));
    ExpectNothingLeft();
}
}  // namespace
