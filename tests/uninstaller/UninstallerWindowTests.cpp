// TUninstall.exe without /quiet: its progress window and final box, read and answered from
// outside as a user would see them.
#include "framework/TextFormat.h"
#include "ScreenPixels.h"
#include "UninstallerTestSupport.h"
#include "uninstaller/ProgressWindow.h"
#include "WindowFinder.h"
#include "texts/ExitCodes.h"

#include <gtest/gtest.h>
#include <commctrl.h>

#include <algorithm>

namespace {
const COLORREF kIconColour = RGB(0x20, 0x40, 0xC0);  // the test icon's pixels

// Puts the process id into product and key names, so two test programs running at once do not meet
// in the same registry key.
std::wstring Id() { return std::to_wstring(GetCurrentProcessId()); }

// Where the caption shows the small icon: the window's top left corner.
RECT CaptionIconArea(HWND window) {
    // Screen coordinates. The 40 x 32 area is larger than the 16 x 16 icon, so the exact width of
    // the frame and the caption's padding need not be known.
    RECT frame;
    GetWindowRect(window, &frame);
    return RECT{frame.left, frame.top, frame.left + 40, frame.top + 32};
}

// The icon is checked by its pixels on the screen, where a box in front would hide it.
// IntersectRect returns zero only when the rectangles share no area, so even a partly covered
// corner counts as not visible.
bool CaptionIconIsVisible(HWND window, HWND box) {
    RECT area = CaptionIconArea(window), boxFrame, overlap;
    GetWindowRect(box, &boxFrame);
    return !IntersectRect(&overlap, &area, &boxFrame);
}

int ScreenPixelsOfColour(const RECT& area, COLORREF colour) {
    const DWORD rgb = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    const std::vector<DWORD> pixels = SettledScreenPixels(area);
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), rgb));
}

TEST(UninstallerWindow, ShowsEachStepAndTheOutcomeInTheLibrarysTexts) {
    UninstallerCopy run(L"window");
    TempFolder scratch(L"window-scratch");
    const std::wstring product = L"TolvWindow " + Id();
    const std::wstring library = scratch.File(L"IntallerRes.dll");
    ASSERT_TRUE(MakeResourceLibrary(library, {{1996, L"TolvWindowKey" + Id()},
                                              {2015, L"  " + product + L" "},
                                              {2100, L"%s: alles entfernt."},
                                              {2102, L"Entferne %s..."}}));
    ASSERT_TRUE(AddIconToLibrary(library, 128));
    run.UseLibrary(library);
    const std::wstring installed = scratch.File(L"Tolvera");
    struct Case {
        const char* what;
        std::vector<std::wstring> entries;
        DWORD exitCode;
        std::wstring boxText;
    } cases[] = {
        {"success", {L"File: wrote 341000 to \"" + installed + L"\\TUninstall\""}, 0, product + L": alles entfernt."},
        // No installed folder in the log and no setup key: the folder stays unknown.
        {"failure",
         {L"CreateDirectory: \"" + installed + L"\" created"},
         kExitFatalFailure,
         product + L" could not be removed completely. The details are in " + run.LogPath() + L"."},
    };
    int iconsSeen = 0;
    for (const Case& test : cases) {
        CreateDirectoryW(installed.c_str(), nullptr);
        WriteBytes(installed + L"\\tolv.exe", "program");
        DeleteFileW(run.File(L"install.log").c_str());
        run.WriteLog(test.entries);
        ChildProcess uninstaller;
        ASSERT_TRUE(uninstaller.Start(run.CommandLine(L"/norestart")));

        WindowQuery progressQuery;
        progressQuery.processId = uninstaller.Id();
        progressQuery.className = L"TolvUninstallProgress";
        progressQuery.caption = product;
        HWND progress = WindowFinder::WaitFor(progressQuery, 30000);
        ASSERT_NE(progress, nullptr) << test.what << ": no progress window";
        WindowQuery boxQuery;
        boxQuery.processId = uninstaller.Id();
        boxQuery.messageBoxOnly = true;
        HWND box = WindowFinder::WaitFor(boxQuery, 30000);
        ASSERT_NE(box, nullptr) << test.what << ": no final box";
        ASSERT_TRUE(WindowFinder::WaitUntilPainted(progress, 10000) && WindowFinder::WaitUntilPainted(box, 10000))
            << test.what << ": the window and its box did not finish painting";

        // The window stays behind its box, at its last step with a full bar, with the library's icon.
        EXPECT_TRUE(IsWindowVisible(progress)) << test.what;
        if (CaptionIconIsVisible(progress, box)) {
            ++iconsSeen;
            EXPECT_GT(ScreenPixelsOfColour(CaptionIconArea(progress), kIconColour), 100) << test.what << ": no icon in the caption";
        }
        EXPECT_EQ(WindowFinder::Text(GetDlgItem(progress, ProgressWindow::kStatusId)),
                  FormatText(L"Entferne %s...", {run.File(L"install.log")}))
            << test.what;
        HWND bar = GetDlgItem(progress, ProgressWindow::kProgressId);
        EXPECT_EQ(WindowFinder::ClassName(bar), L"msctls_progress32");
        EXPECT_GT(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 0) << test.what;
        EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), SendMessageW(bar, PBM_GETRANGE, FALSE, 0)) << test.what;

        MessageBoxContent content = WindowFinder::ReadMessageBox(box);
        EXPECT_EQ(content.caption, product) << test.what;
        EXPECT_EQ(content.text, test.boxText) << test.what;
        ASSERT_TRUE(WindowFinder::PressButton(box, IDOK));
        ASSERT_TRUE(uninstaller.Wait(30000)) << test.what;
        EXPECT_EQ(uninstaller.ExitCode(), test.exitCode) << test.what;
        EXPECT_NE(run.Log().find("box answered: OK"), std::string::npos) << test.what;
    }
    EXPECT_GT(iconsSeen, 0) << "the final box hid the caption's icon every time";
}

TEST(UninstallerWindow, QuietShowsNoWindowAtAll) {
    UninstallerCopy run(L"quietwindow");
    run.WriteLog({L"This is no install log"});  // refused: without /quiet a box would say so
    ChildProcess uninstaller;
    ASSERT_TRUE(uninstaller.Start(run.CommandLine(L"/quiet")));
    WindowQuery anyWindow;
    anyWindow.processId = uninstaller.Id();
    int looks = 0;
    bool sawWindow = false;
    for (; !uninstaller.Wait(10) && looks < 3000; ++looks) sawWindow = sawWindow || WindowFinder::Find(anyWindow) != nullptr;
    ASSERT_TRUE(uninstaller.Wait(30000));
    EXPECT_GT(looks, 0);
    EXPECT_FALSE(sawWindow);
    EXPECT_EQ(uninstaller.ExitCode(), DWORD{kExitFatalFailure});
    EXPECT_EQ(run.Log().find("box shown"), std::string::npos) << run.Log();
}
}  // namespace
