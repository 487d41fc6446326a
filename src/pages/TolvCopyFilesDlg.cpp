#include "pages/TolvCopyFilesDlg.h"

#include "config/InstallRequest.h"
#include "config/SetupConfig.h"
#include "config/SetupEnvironment.h"
#include "engine/InstallThread.h"
#include "engine/ProgressMessages.h"
#include "engine/UninstallRegistration.h"
#include "framework/DeviceContexts.h"
#include "framework/DiagnosticLog.h"
#include "framework/StringTools.h"
#include "framework/WinThread.h"
#include "pages/PageIds.h"
#include "pages/PageSupport.h"
#include "pages/StepTotal.h"

namespace {
constexpr UINT_PTR kSlideshowTimer = 1;
constexpr UINT kSlideshowPeriodMs = 5000;
constexpr int kSlideCount = 5;

// 1, 2, ..., 5, then 1 again.
int NextSlideIndex(int index) { return index + 1 == kSlideCount + 1 ? 1 : index + 1; }
// Slide indexes start at 1, hence the subtraction: index 1 gives picture 141 and index 5 gives
// 145.
UINT SlidePicture(int index) { return IDB_SLIDE_FIRST - 1 + static_cast<UINT>(index); }
}  // namespace

CTolvCopyFilesDlg::CTolvCopyFilesDlg() : CBitmapDialog(IDD_COPY_FILES), smallIcon_(LoadPageIcon(IDI_APPLICATION_ICON)) {}

CTolvCopyFilesDlg::~CTolvCopyFilesDlg() = default;

void CTolvCopyFilesDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_REQUIREMENT, requirementLink_);
    DDX_Control(dx, IDC_TEXT_1039, text1039_);
    DDX_Control(dx, IDCANCEL, cancelButton_);
    DDX_Control(dx, IDC_TEXT_1032, text1032_);
    DDX_Control(dx, IDC_TEXT_1033, text1033_);
    DDX_Control(dx, IDC_PROGRESS, progressBar_);
}

BOOL CTolvCopyFilesDlg::OnInitDialog() {
    CBitmapDialog::OnInitDialog();
    SetSmallIcon(window_, smallIcon_.Get());
    if (MaintenanceChoice == kMaintenanceRemove) {
        SetBackground(IDB_FEATURE, Stretch);
    } else {
        SetBackground(IDB_SLIDE_FIRST, Stretch);
        // Slide 1 is on screen now, so slide 2 can be prepared during the first five seconds.
        PrepareBackground(SlidePicture(NextSlideIndex(slideIndex_)));
        SetTimer(window_, kSlideshowTimer, kSlideshowPeriodMs, nullptr);
    }
    text1032_.SetTextColor(TextColour);
    text1033_.SetTextColor(TextColour);
    LoadFaces(cancelButton_, Faces::ProgressCancel);
    cancelButton_.SizeToContent();
    // Nothing cancels a running installation: the button says so by its face.
    cancelButton_.EnableWindow(FALSE);
    MakeLinkLabel(requirementLink_, RGB(0, 0, 0));
    text1039_.SetTextColor(RGB(0, 0, 0));
    // OnStepDone and OnInstallEnded work with the total computed here, so the bar is set up before
    // the worker that reports to them exists.
    PrepareBar();
    StartWorker();
    return TRUE;
}

void CTolvCopyFilesDlg::PrepareBar() {
    progressBar_.ShowWindow(SW_SHOW);
    stepTotal_ = ComputeStepTotal();
    progressBar_.SetRange(0, stepTotal_);
    position_ = 1;
    progressBar_.SetPos(position_);
    DiagnosticLog::Write(L"progress page: " + DecimalText(stepTotal_) + L" steps");
}

// The installation is what the pages chose: the setup key names its destination for the
// sub-installers before the first of them runs.
void CTolvCopyFilesDlg::StartWorker() {
    request_ = CurrentInstallRequest(false, false);
    WriteSetupKeyOrTell(window_, request_);
    sink_ = CProgressPageSink(window_);
    worker_ = AfxBeginThread<CInstallThread>(THREAD_PRIORITY_NORMAL);
    if (!worker_) {
        // Without a worker no completion message would ever come, and the page cannot be
        // closed by the user: end as a failed installation.
        DiagnosticLog::Write(L"progress page: the installation thread could not be created");
        PostMessageW(window_, WM_INSTALL_FAILED, 0, 0);
        return;
    }
    worker_->Prepare(request_, InstallPlan::ThisMachine(), sink_);
    PostThreadMessageW(worker_->ThreadId(), WM_INSTALL_START, 0, reinterpret_cast<LPARAM>(window_));
}

INT_PTR CTolvCopyFilesDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    switch (message) {
    case WM_PAINT: {
        // Constructing and destroying the paint context validates the window. Without that,
        // Windows would keep sending WM_PAINT.
        CPaintDC validate(window_);  // the base draws the picture when erasing
        return TRUE;
    }
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wParam));
        // The flag was set to true on entry, so it has to be cleared for the base class to see the
        // message as still open.
        handled = false;  // and on to the default handling
        break;
    case WM_INSTALL_BEGIN:
    // The start of the installation or of a step is answered but does not move the bar; only
    // finished steps count.
    case WM_INSTALL_STEP_BEGIN: return SetMessageResult(0);
    case WM_INSTALL_DONE: OnInstallEnded(true); return SetMessageResult(0);
    case WM_INSTALL_STEP_DONE: OnStepDone(); return SetMessageResult(0);
    case WM_INSTALL_FAILED: OnInstallEnded(false); return SetMessageResult(0);
    default: handled = false; break;
    }
    return CBitmapDialog::OnMessage(message, wParam, lParam, handled);
}

bool CTolvCopyFilesDlg::OnCommand(UINT id, UINT code) {
    if (!IsClick(code) || id != IDC_REQUIREMENT) return false;
    ShowRequirementsWindow(window_, requirementLink_.GetSafeHwnd());
    return true;
}

void CTolvCopyFilesDlg::OnOK() {}

void CTolvCopyFilesDlg::OnCancel() {}

void CTolvCopyFilesDlg::OnStepDone() {
    // The remainder keeps the position below the total: with 10 steps, 8 becomes 9 and 9 becomes
    // 0. Only OnInstallEnded sets the bar to its full length. The test for a positive total avoids
    // a division by zero.
    position_ = stepTotal_ > 0 ? (position_ + 1) % stepTotal_ : 0;
    progressBar_.SetPos(position_);
}

void CTolvCopyFilesDlg::OnInstallEnded(bool succeeded) {
    if (ended_) return;  // only the first completion message ends the page
    ended_ = true;
    position_ = stepTotal_;
    progressBar_.SetPos(stepTotal_);
    // The condition mirrors the one in OnInitDialog, since a removal never started the timer.
    if (MaintenanceChoice != kMaintenanceRemove) KillTimer(window_, kSlideshowTimer);
    // WM_QUIT ends the worker's message loop, after which its object deletes itself, so worker_
    // must not be used from here on.
    if (worker_) PostThreadMessageW(worker_->ThreadId(), WM_QUIT, 0, 0);
    // The failure is reported before the dialog is told to end.
    if (!succeeded) CGlobalUtils::ReportInstallFailure();
    EndDialog(succeeded ? IDOK : IDCANCEL);
}

void CTolvCopyFilesDlg::OnTimer(UINT_PTR timerId) {
    if (timerId == kSlideshowTimer) {
        slideIndex_ = NextSlideIndex(slideIndex_);
        UINT picture = SlidePicture(slideIndex_);
        bool prepared = IsBackgroundPrepared(picture);
        SetBackground(picture, Stretch);
        // The following slide is stretched while this one shows, never while the page paints.
        PrepareBackground(SlidePicture(NextSlideIndex(slideIndex_)));
        DiagnosticLog::Write(L"progress page: slide " + DecimalText(picture) +
                             (prepared ? L" shown, prepared beforehand" : L" shown, prepared on its turn"));
    }
    InvalidateRect(window_, nullptr, TRUE);
}

HBRUSH CTolvCopyFilesDlg::OnCtlColor(HDC dc, HWND control, UINT controlType) {
    if (controlType == CTLCOLOR_STATIC) return ColourStaticText(dc);
    return CBitmapDialog::OnCtlColor(dc, control, controlType);
}
