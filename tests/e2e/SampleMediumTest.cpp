/*
 * Sets up and tears down the ground each end-to-end test stands on, and starts Setup.exe there,
 * either under the wizard session or as a plain child process. Both ways send the diagnostic log
 * to the same file in the medium's copy. Teardown has a fixed order: the uninstaller must have
 * ended before the product is removed, and the stub settings go last.
 */
#include "SampleMediumTest.h"

#include "pages/PageIds.h"
#include "SetupRun.h"

namespace {
// What the tests tell the medium's stand-in programs: how long to take and how to end.
constexpr const wchar_t* kStubSettings[] = {
    L"TOLV_STUB_SLEEP_TOLV_HELP",      L"TOLV_STUB_SLEEP_TOLV_GLOBAL", L"TOLV_STUB_EXIT_TOLV_LOCAL",
    L"TOLV_STUB_EXIT_TOLV_HELP",       L"TOLV_STUB_EXIT_TOLV_GLOBAL",  L"TOLV_STUB_EXIT_TOLV_ENCRYPTION",
    L"TOLV_STUB_EXIT_KVRINST_X86",
};
}  // namespace

// medium_ is declared first in the class, so it is built before journal_ and target_, which take
// their paths from it.
SampleMediumTest::SampleMediumTest(const wchar_t* name, const wchar_t* destinationSuffix)
    : medium_(name), journal_(medium_.File(L"journal.txt")), target_(medium_.Path() + destinationSuffix) {
    RemoveSampleProduct(target_);
}

SampleMediumTest::~SampleMediumTest() {
    // A roll-back or removal may still run on its own; its final box is answered first.
    if (!WaitUntilNoProcessNamed(L"TUninstall.exe", 1000)) RunDriver(L"--timeout 60000 --caption Tolvera2019 answer-box OK");
    // Answering the box does not mean the process has ended; removing the product while it still
    // runs would have both working on the same files.
    WaitUntilNoProcessNamed(L"TUninstall.exe", 60000);
    RemoveSampleProduct(target_);
    // A null value deletes the variable. Child processes inherit this process's environment, so a
    // setting left here would reach the next test's programs.
    for (const wchar_t* setting : kStubSettings) SetEnvironmentVariableW(setting, nullptr);
}

bool SampleMediumTest::Start(const std::wstring& arguments) {
    return wizard_.Start(medium_.File(L"Setup.exe"), arguments, LogPath());
}

void SampleMediumTest::ExpectDestinationRefused(HWND welcome, const std::wstring& typed, const std::wstring& message) {
    wizard_.SetText(welcome, IDC_WELCOME_PATH_EDIT, typed);
    wizard_.Press(welcome, IDC_INSTALL_NOW);
    DriverResult box = wizard_.AnswerBox(L"OK");
    EXPECT_EQ(box.text, message) << ToUtf8(typed);
    EXPECT_EQ(box.caption, L"Setup") << ToUtf8(typed);
    EXPECT_TRUE(wizard_.IsVisible(welcome, IDC_WELCOME_PATH_EDIT)) << ToUtf8(typed) << ": the page stays in path editing";
}

DWORD SampleMediumTest::RunSetup(const std::wstring& arguments, const std::wstring& program, DWORD timeoutMs) {
    ChildProcess setup;
    const std::wstring path = program.empty() ? medium_.File(L"Setup.exe") : program;
    if (!setup.Start(Quote(path) + L" " + arguments + L" LOG=" + Quote(LogPath()))) return ~0u;
    if (!setup.Wait(timeoutMs)) return ~0u;
    return setup.ExitCode();
}
