// The pages under a high-contrast scheme (the system colours white on black, in the contrast
// prefix): every text drawn over a page's own picture keeps the page's colours and stands out
// from what lies beneath it by at least 4.5 to 1, measured from the screen's pixels; the ticks
// show the picture around their icon, and the licence text follows the scheme with its whole
// control. Setup.exe on a copy of the sample medium.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "pages/PageIds.h"
#include "RealInput.h"
#include "SampleMediumTest.h"
#include "ScreenPixels.h"
#include "texts/ExitCodes.h"

namespace {
double Luminance(DWORD rgb) {
    auto channel = [](int value) {
        double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) + 0.0722 * channel(rgb & 0xFF);
}

double Contrast(DWORD a, DWORD b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<DWORD> PixelsOf(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    return SettledScreenPixels(r);
}

// The text's contrast: that of its strongest letter pixel against the pixel beneath it (the
// letters' cores; their smoothed edges are paler by design). 0 when nothing is drawn.
double TextContrastOverPage(HWND control) {
    ControlOverPage pixels = PixelsOverPage(control);
    double best = 0;
    for (size_t i = 0; i < pixels.shown.size(); ++i)
        if (pixels.shown[i] != pixels.beneath[i]) best = std::max(best, Contrast(pixels.shown[i], pixels.beneath[i]));
    return best;
}

// A control that paints its own surface: its strongest pixel against its commonest one.
double TextContrastInside(HWND control) {
    std::vector<DWORD> pixels = PixelsOf(control);
    std::map<DWORD, size_t> counts;
    for (DWORD pixel : pixels) ++counts[pixel];
    DWORD surface = 0;
    size_t most = 0;
    for (const auto& [pixel, count] : counts)
        if (count > most) surface = pixel, most = count;
    double best = 0;
    for (DWORD pixel : pixels) best = std::max(best, Contrast(pixel, surface));
    return best;
}

class ContrastTest : public SampleMediumTest {
protected:
    // A pointer left on a page would bring up tool tips over what is measured.
    ContrastTest() : SampleMediumTest(L"contrast") { RealInput::MovePointerAway(); }

    void ExpectReadable(HWND page, const std::vector<int>& ids) {
        for (int id : ids) {
            HWND control = GetDlgItem(page, id);
            ASSERT_TRUE(control && IsWindowVisible(control)) << "control " << id;
            double contrast = TextContrastOverPage(control);
            EXPECT_GE(contrast, 4.5) << "text of control " << id << " over its page";
        }
    }
    // The margin left of a tick's icon shows the page's picture, not a square of its own.
    void ExpectPictureAroundTheIcon(HWND page, int id) {
        HWND tick = GetDlgItem(page, id);
        RECT r{};
        GetWindowRect(tick, &r);
        ControlOverPage pixels = PixelsOverPage(tick, RECT{r.left, r.top, r.left + 3, r.bottom});
        EXPECT_EQ(pixels.shown, pixels.beneath) << "tick " << id << " fills its square";
    }
};

TEST_F(ContrastTest, PageTextsStayReadableUnderAHighContrastScheme) {
    ASSERT_EQ(GetSysColor(COLOR_WINDOW), RGB(0, 0, 0)) << "runs in the prefix with the high-contrast scheme";
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr) << DiagnosticLog();
    ExpectReadable(welcome, {IDC_TEXT_1032, IDC_TEXT_1031, IDC_TEXT_1039, IDC_WELCOME_PATH_LABEL, IDC_TEXT_1042,
                             IDC_LICENSE_LINK, IDC_REQUIREMENT});
    ExpectPictureAroundTheIcon(welcome, IDC_LICENSE_TICK);

    wizard_.Click(welcome, IDC_LICENSE_LINK);
    HWND licence = wizard_.WaitFor(WizardPage::Licence);
    ASSERT_NE(licence, nullptr) << DiagnosticLog();
    ExpectReadable(licence, {IDC_TEXT_1032, IDC_ACCEPT, IDC_DECLINE, IDC_REQUIREMENT});
    EXPECT_GE(TextContrastInside(GetDlgItem(licence, IDC_RICHEDIT_LICENSE)), 4.5) << "the licence text in its control";
    wizard_.Press(licence, IDC_BACK);

    welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr) << DiagnosticLog();
    wizard_.Press(welcome, IDC_CUSTOM);
    HWND components = wizard_.WaitFor(WizardPage::Components);
    ASSERT_NE(components, nullptr) << DiagnosticLog();
    ExpectReadable(components, {IDC_TEXT_1032, IDC_PAGE_NOTE, IDC_COMPONENT_BUTTON_FIRST, IDC_COMPONENT_TEXT_FIRST,
                                IDC_DESTINATION_CAPTION, IDC_FEATURE_PATH_LABEL, IDC_TEXT_1042, IDC_LICENSE_LINK});
    ExpectPictureAroundTheIcon(components, IDC_LICENSE_TICK);
    wizard_.Press(components, IDC_BACK);

    ASSERT_NE(wizard_.ExpressInstall(target_), nullptr) << DiagnosticLog();
    HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
    ASSERT_NE(finish, nullptr) << DiagnosticLog();
    ExpectReadable(finish, {IDC_TEXT_1032, IDC_WORKSPACE_MODERN, IDC_WORKSPACE_CLASSIC});
    wizard_.Press(finish, IDC_NEXT);
    ASSERT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();

    // Installed: the maintenance page, and the failure page its Cancel leads to.
    ASSERT_TRUE(Start());
    HWND maintenance = wizard_.WaitFor(WizardPage::Maintenance);
    ASSERT_NE(maintenance, nullptr) << DiagnosticLog();
    ExpectReadable(maintenance, {IDC_TEXT_1032, IDC_CHANGE, IDC_REINSTALL, IDC_REMOVE});
    wizard_.Press(maintenance, IDCANCEL);
    HWND failure = wizard_.WaitFor(WizardPage::Failure);
    ASSERT_NE(failure, nullptr) << DiagnosticLog();
    ExpectReadable(failure, {IDC_TEXT_1032, IDC_PAGE_NOTE});
    EXPECT_EQ(wizard_.CancelAll(), DWORD{kExitUserCancelled});
}
}  // namespace
