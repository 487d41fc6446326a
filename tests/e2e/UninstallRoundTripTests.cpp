// Install the sample product quietly, remove it with Setup.exe Uninstall=1, and compare the
// machine with how it was before: only the shared Windows Installer packages may stay.
#include "MachineSnapshot.h"
#include "SampleProduct.h"
#include "SetupRun.h"

#include <gtest/gtest.h>

namespace {
// What the removal leaves on purpose: the XML parser and the component packages are Windows
// Installer products of their own, listed among the installed programs, removed from there.
bool IsDocumentedLeftover(const std::wstring& line) {
    static const wchar_t* const kLeftovers[] = {
        L"Sample XML Parser 6", L"Tolvera Symbols", L"\\Installer\\", L"{757F6510-DCD0-4E53-9CC5-943C5414C140}",
        L"{816FAA26-8E00-494C-987A-BAFCA552871C}",
    };
    for (const wchar_t* leftover : kLeftovers)
        if (line.find(leftover) != std::wstring::npos) return true;
    // The maker's folder below Program Files holds the component package's folder.
    return line.size() > 9 && line.compare(line.size() - 9, 9, L"\\Hollenby") == 0 && line.find(L"file:") == 0;
}

std::string Describe(const std::vector<std::wstring>& lines) {
    std::string text;
    for (const std::wstring& line : lines)
        if (!IsDocumentedLeftover(line)) text += Utf8(line) + "\n";
    return text;
}

class UninstallRoundTripTest : public ::testing::Test {
protected:
    UninstallRoundTripTest() : medium_(L"roundtrip"), journal_(medium_.File(L"journal.txt")) {
        target_ = medium_.Path() + L"-Round Trip";
        RemoveSampleProduct(target_);
    }
    ~UninstallRoundTripTest() override { RemoveSampleProduct(target_); }

    DWORD RunSetup(const std::wstring& arguments) {
        ChildProcess setup;
        if (!setup.Start(Quote(medium_.File(L"Setup.exe")) + L" " + arguments + L" LOG=" + Quote(medium_.File(L"setup.log"))))
            return ~0u;
        if (!setup.Wait(240000)) return ~0u;
        return setup.ExitCode();
    }
    // The uninstaller runs on its own after Setup.exe ended; its last box says how it went.
    DriverResult WaitForUninstaller() {
        DriverResult box = RunDriver(L"--timeout 120000 --caption Tolvera2019 answer-box OK");
        EXPECT_TRUE(WaitUntilNoProcessNamed(L"TUninstall.exe", 60000));
        return box;
    }
    bool Exists(const std::wstring& path) const { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

    MediumCopy medium_;
    ProgramJournal journal_;
    std::wstring target_;
};

TEST_F(UninstallRoundTripTest, RemovalLeavesTheMachineAsItWasAndInstallingAgainWorks) {
    MachineSnapshot before = MachineSnapshot::Take();
    ASSERT_EQ(RunSetup(L"quiet=1 TARGETDIR=\"" + target_ + L"\""), 0u);
    ASSERT_TRUE(Exists(target_ + L"\\tolv.exe"));

    ASSERT_EQ(RunSetup(L"Uninstall=1 TARGETDIR=\"" + target_ + L"\\\""), 0u) << ReadBytes(medium_.File(L"setup.log"));
    DriverResult box = WaitForUninstaller();
    ASSERT_EQ(box.exitCode, 0u) << "the uninstaller showed no final box";
    EXPECT_EQ(box.text, L"Tolvera2019 was removed from your computer.");
    EXPECT_GE(journal_.IndexOf(L"tolv.exe\" -UnRegserver -nologo"), 0);
    EXPECT_GE(journal_.IndexOf(L"kvrunist.exe\" /S"), 0);

    MachineSnapshot after = MachineSnapshot::Take();
    EXPECT_EQ(Describe(after.Minus(before)), "") << "left behind by the installation";
    EXPECT_EQ(Describe(before.Minus(after)), "") << "removed though it was not the product's";
    EXPECT_FALSE(Exists(target_));

    ASSERT_EQ(RunSetup(L"quiet=1 TARGETDIR=\"" + target_ + L"\""), 0u);
    EXPECT_TRUE(Exists(target_ + L"\\tolv.exe"));
}

TEST_F(UninstallRoundTripTest, WrongFolderOnAQuietUninstallShowsNothing) {
    EXPECT_EQ(RunSetup(L"Uninstall=1 TARGETDIR=\"" + target_ + L"\\nothing here\""), 1603u);
    EXPECT_EQ(RunDriver(L"--timeout 2000 --caption Tolvera2019 read-box").exitCode, 1u);
    EXPECT_TRUE(journal_.Lines().empty());
}
}  // namespace
