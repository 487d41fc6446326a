/*
 * Runs the probes that look at the machine against real objects: registry entries, folders, the
 * drive, the process token and running processes. Most tests build the state they need, call the
 * probe and compare its return value or the global settings it changed. The uninstall entry tests
 * share globals such as ProductName and LANGUAGE, from which both the probe and the fixture's own
 * key path are formed. The process tests start copies of a stub program under chosen names, and
 * they need a machine on which the product is not already running.
 */
#include "config/EnvironmentProbes.h"
#include "config/SetupConfig.h"
#include "config/SetupEnvironment.h"
#include "framework/UniqueResource.h"
#include "pages/PageSupport.h"
#include "MessageBoxResponder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {
const wchar_t kUninstallRoot[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// A real uninstall entry in the registry view this 32-bit program sees, removed at the end.
class UninstallEntryTest : public ::testing::Test {
protected:
    // The process id keeps the key name apart from a real product's and from a parallel test
    // run's. With id 1234 the key is TolvProbeTest1234_zh_cn. Removing it first clears what an
    // aborted run with the same id may have left.
    void SetUp() override {
        ProductName = L"TolvProbeTest" + std::to_wstring(GetCurrentProcessId());
        LANGUAGE = L"zh_cn";
        Remove();
    }
    void TearDown() override { Remove(); }

    std::wstring KeyPath() const { return kUninstallRoot + ProductName + L"_" + LANGUAGE; }
    void Remove() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, KeyPath().c_str()); }
    // The assertions return from this helper only, not from the test that called it. A failed
    // write is still reported, but the test goes on to its own checks.
    void Write(const wchar_t* name, DWORD type, const void* data, DWORD size) {
        UniqueRegKey key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, KeyPath().c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.Put(), nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key.Get(), name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    }
    void WriteString(const wchar_t* name, const std::wstring& value) {
        // A REG_SZ value's size is counted in bytes and includes the terminator: "x64" is stored
        // as (3 + 1) * 2 = 8 bytes.
        Write(name, REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    // Puts marker values into every global the tests check before the probe runs. A 7 left behind
    // would show that the probe did not set the field, and the folder from the configuration shows
    // whether TargetDir was replaced or kept.
    static void Detect() {
        ProductInstalled = 7;
        InstalledIs64Bit = 7;
        MaintenanceChoice = kMaintenanceRemove;
        TargetDir = L"C:\\from\\config";
        CGlobalUtils::DetectInstalledProduct();
    }
};

TEST_F(UninstallEntryTest, NoEntryMeansAFreshInstallation) {
    Detect();
    EXPECT_EQ(ProductInstalled, 0);
    EXPECT_EQ(MaintenanceChoice, kMaintenanceFreshInstall);
    EXPECT_EQ(TargetDir, L"C:\\from\\config");
}

TEST_F(UninstallEntryTest, EntryWithPlatformAndLocationIsInstalled) {
    // Only the exact lower-case "x86" means a 32-bit product. "X86" and even an empty string count
    // as 64-bit, so the comparison is case-sensitive and has 64-bit as its fallback.
    const std::pair<const wchar_t*, int> platforms[] = {{L"x64", 1}, {L"x86", 0}, {L"X86", 1}, {L"", 1}};
    for (const auto& platform : platforms) {
        WriteString(L"Platform", platform.first);
        WriteString(L"InstallLocation", L"D:\\Tolv Installed\\ ");
        Detect();
        EXPECT_EQ(ProductInstalled, 1) << ToUtf8(platform.first);
        EXPECT_EQ(InstalledIs64Bit, platform.second) << ToUtf8(platform.first);
        EXPECT_EQ(MaintenanceChoice, kMaintenanceRemove);
        EXPECT_EQ(TargetDir, L"D:\\Tolv Installed\\ ");  // taken unchanged
    }
}

TEST_F(UninstallEntryTest, PlatformWithoutLocationIsNotInstalled) {
    WriteString(L"Platform", L"x64");
    Detect();
    EXPECT_EQ(ProductInstalled, 0);
    EXPECT_EQ(MaintenanceChoice, kMaintenanceFreshInstall);
    // The platform is taken over even though the missing location makes the product count as not
    // installed, so InstalledIs64Bit tells nothing about ProductInstalled.
    EXPECT_EQ(InstalledIs64Bit, 1);
    EXPECT_EQ(TargetDir, L"C:\\from\\config");
}

TEST_F(UninstallEntryTest, UnusablePlatformValuesMeanNotInstalled) {
    DWORD number = 1;
    // Six bytes of text with no closing zero. The registry stores them as given, so a reader
    // cannot count on finding a terminator.
    const wchar_t unterminated[] = {L'x', L'6', L'4'};
    std::wstring tooLong(130, L'p');  // 131 units with the terminator: more than 260 bytes
    struct Case {
        const char* what;
        DWORD type;
        const void* data;
        DWORD size;
    } cases[] = {
        {"number", REG_DWORD, &number, sizeof number},
        {"no terminator", REG_SZ, unterminated, sizeof unterminated},
        {"too long", REG_SZ, tooLong.c_str(), static_cast<DWORD>((tooLong.size() + 1) * sizeof(wchar_t))},
    };
    for (const Case& test : cases) {
        Write(L"Platform", test.type, test.data, test.size);
        // The location is valid in each round, so the Platform value alone decides that nothing is
        // installed.
        WriteString(L"InstallLocation", L"D:\\Tolv");
        Detect();
        EXPECT_EQ(ProductInstalled, 0) << test.what;
        EXPECT_EQ(MaintenanceChoice, kMaintenanceFreshInstall) << test.what;
        EXPECT_EQ(TargetDir, L"C:\\from\\config") << test.what;
    }
}

TEST_F(UninstallEntryTest, EmptyLanguageMakesTheKeyEndWithAnUnderscore) {
    // KeyPath reads LANGUAGE at each call, so the writes here and the removal in TearDown both use
    // the key ending in "_".
    LANGUAGE = L"";
    WriteString(L"Platform", L"x86");
    WriteString(L"InstallLocation", L"C:\\Tolv");
    Detect();
    EXPECT_EQ(ProductInstalled, 1);
    EXPECT_EQ(TargetDir, L"C:\\Tolv");
}

TEST(FileProbes, PathExistsAndFolderEmptiness) {
    TempFolder folder(L"probes");
    const std::wstring wide = folder.File(L"\u0416\u6f22\u5b57 \U0001F600");  // not in any ANSI code page
    ASSERT_TRUE(CreateDirectoryW(wide.c_str(), nullptr));
    EXPECT_EQ(CGlobalUtils::PathExists(wide), 1);
    EXPECT_EQ(CGlobalUtils::PathExists(folder.File(L"missing")), 0);
    EXPECT_EQ(CGlobalUtils::PathExists(L""), 0);
    EXPECT_EQ(CGlobalUtils::IsFolderEmpty(wide), 1);
    // A folder that does not exist counts as empty.
    EXPECT_EQ(CGlobalUtils::IsFolderEmpty(folder.File(L"missing")), 1);

    const std::wstring hidden = wide + L"\\.hidden";
    ASSERT_TRUE(WriteBytes(hidden, "x"));
    SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(CGlobalUtils::PathExists(hidden), 1);
    EXPECT_EQ(CGlobalUtils::IsFolderEmpty(wide), 0);

    // The inner folder's full path is longer than 300 characters, beyond MAX_PATH, while each name
    // stays within the 255 a file system allows.
    const std::wstring deep = folder.File(std::wstring(200, L'd'));
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((deep + L"\\" + std::wstring(100, L'e')).c_str(), nullptr));
    EXPECT_EQ(CGlobalUtils::IsFolderEmpty(deep), 0);  // holds only a folder
}

TEST(DiskSpace, FiveHundredMebibytesAreEnough) {
    // The limit is 500 * 1024 * 1024 = 524288000 bytes and is itself enough; one byte less is low.
    EXPECT_EQ(CGlobalUtils::DiskSpaceVerdict(524288000ull), kDiskSpaceEnough);
    EXPECT_EQ(CGlobalUtils::DiskSpaceVerdict(524288000ull - 1), kDiskSpaceLow);
    EXPECT_EQ(CGlobalUtils::DiskSpaceVerdict(0), kDiskSpaceLow);
    // 2^40 has all of its lower 32 bits zero, so a size cut to 32 bits would be taken for a full
    // drive here.
    EXPECT_EQ(CGlobalUtils::DiskSpaceVerdict(1ull << 40), kDiskSpaceEnough);
}

TEST(DiskSpace, ChecksTheRealDrive) {
    // The build machine has far more than 500 MiB free on the prefix's drive.
    EXPECT_EQ(CGlobalUtils::CheckDiskSpace(L"C:"), kDiskSpaceEnough);
}

TEST(DiskSpace, FailedQueryIsReported) {
    // The responder must stand before AcceptDiskSpace runs, because a message box blocks this
    // thread until something answers it.
    MessageBoxResponder responder(IDOK);
    const int verdict = CGlobalUtils::CheckDiskSpace(L"C:\\tolv-no-such-folder\\");
    EXPECT_EQ(verdict, kDiskSpaceUnknown);
    EXPECT_FALSE(AcceptDiskSpace(verdict));  // the pages tell it
    ASSERT_TRUE(responder.Finish());
    EXPECT_EQ(responder.Box().text, L"Get disk space failed.\nYou do not have sufficient security privileges to install "
                                    L"software on this computer.Please contact your system administrator or log off and "
                                    L"log-in again as an administrator.");
}

TEST(Administrator, TestsRunWithAFullAdministratorToken) {
    EXPECT_EQ(CGlobalUtils::IsRunAsAdministrator(), 1);
    EXPECT_EQ(CGlobalUtils::IsAdminGroupMember(), 1);
}

// Starts a copy of the stub program under the given name, running until the test ends it.
class NamedProcess {
public:
    NamedProcess(const TempFolder& folder, const std::wstring& name) {
        std::wstring path = folder.File(name);
        CopyFileW((BinFolder() + L"\\StubProgram.exe").c_str(), path.c_str(), FALSE);
        // A child gets its environment when it is created. The variable is set just for the start
        // and cleared right after, so programs started later do not sleep for a minute too.
        SetEnvironmentVariableW(L"TOLV_STUB_SLEEP", L"60000");
        started_ = child_.Start(Quote(path));
        SetEnvironmentVariableW(L"TOLV_STUB_SLEEP", nullptr);
    }
    bool Started() const { return started_; }
    DWORD Id() const { return child_.Id(); }

private:
    ChildProcess child_;
    bool started_ = false;
};

// Asks every 50 ms until the expected id is found or the time is up, and returns the last answer
// either way, so a failed comparison prints what was really found. The unsigned subtraction stays
// right when GetTickCount wraps to zero.
DWORD WaitForRunningProduct(DWORD expected, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    DWORD found = 0;
    while ((found = CGlobalUtils::FindRunningProduct()) != expected && GetTickCount() - start < timeoutMs) Sleep(50);
    return found;
}

TEST(RunningProduct, FindsExactlyTolvExe) {
    TempFolder folder(L"running");
    EXPECT_EQ(CGlobalUtils::FindRunningProduct(), 0u);
    {
        CreateDirectoryW(folder.File(L"upper").c_str(), nullptr);
        NamedProcess upper(folder, L"upper\\TOLV.EXE");
        ASSERT_TRUE(upper.Started());
        // The expected answer is 0, which is also what the probe gives before the process shows
        // up, so polling would prove nothing. The pause lets the process appear first.
        Sleep(500);
        EXPECT_EQ(CGlobalUtils::FindRunningProduct(), 0u);
    }
    NamedProcess product(folder, L"tolv.exe");
    ASSERT_TRUE(product.Started());
    EXPECT_EQ(WaitForRunningProduct(product.Id(), 5000), product.Id());
}
}  // namespace
