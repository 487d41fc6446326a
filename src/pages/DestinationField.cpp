#include "pages/DestinationField.h"

#include "config/SetupConfig.h"
#include "engine/TargetDirCheck.h"
#include "framework/DiagnosticLog.h"
#include "framework/WinApp.h"
#include "pages/FolderBrowser.h"

CDestinationField::CDestinationField(CDialog& page, CPathEdit& edit, CLabelPath& label, std::wstring& pathText,
                                     const TextEntry& invalidCharacters)
    : page_(page), edit_(edit), label_(label), pathText_(pathText), invalidCharacters_(invalidCharacters) {
    edit_.SetOnLeave([this](bool byEnter) { LeaveEditing(byEnter); });
}

void CDestinationField::TakePath() {
    page_.UpdateData(TRUE);
    pathText_ = TrimPathText(pathText_);
    ChooseTargetDir(pathText_);
}

void CDestinationField::EditPath(bool trimTrailingWhitespace) {
    page_.UpdateData(TRUE);
    if (trimTrailingWhitespace) pathText_ = TrimTrailingWhitespace(pathText_);
    ChooseTargetDir(pathText_);
    EnterEditing();
}

int CDestinationField::CheckTargetDir() {
    std::wstring folder = TargetDir;
    TargetDirVerdict verdict = CheckTargetDirRules(folder, invalidCharacters_);
    ChooseTargetDir(folder);  // as the rules spelled it, collapsed backslashes included
    if (verdict.rewritten) {
        pathText_ = folder;
        page_.UpdateData(FALSE);
    }
    if (verdict.accepted) return 1;
    DiagnosticLog::Write(L"destination " + LogQuote(TargetDir) + L" refused: " + verdict.reason);
    AfxMessageBox(page_.GetSafeHwnd(), ResolveText(*verdict.rejection).c_str(), MB_OK);
    return 0;
}

void CDestinationField::EnterEditing() {
    label_.ShowWindow(SW_HIDE);
    edit_.ShowWindow(SW_SHOW);
    SetFocus(edit_.GetSafeHwnd());
    int length = GetWindowTextLengthW(edit_.GetSafeHwnd());
    edit_.SetSel(length, length);
    edit_.ScrollCaret();
}

void CDestinationField::LeaveEditing(bool byEnter) {
    label_.SetWindowText(edit_.GetWindowText());
    edit_.ShowWindow(SW_HIDE);
    label_.ShowWindow(SW_SHOW);
    // After Enter the focus waits on the default button, so the next Enter presses it (on the
    // label Enter would edit again); after Escape it returns to the label.
    HWND next = label_.GetSafeHwnd();
    LRESULT defaultId = SendMessageW(page_.GetSafeHwnd(), DM_GETDEFID, 0, 0);
    if (byEnter && HIWORD(defaultId) == DC_HASDEFID) {
        HWND button = GetDlgItem(page_.GetSafeHwnd(), LOWORD(defaultId));
        if (button && IsWindowEnabled(button) && IsWindowVisible(button)) next = button;
    }
    SetFocus(next);
    CLabelCore::RepaintOnPage(label_.GetSafeHwnd());
}

void CDestinationField::Browse() {
    page_.UpdateData(TRUE);
    // On a cancelled choice the typed text stays in pathText_ and editing does not start.
    if (!BrowseForDestination(page_.GetSafeHwnd(), pathText_)) return;
    page_.UpdateData(FALSE);
    EnterEditing();
}
