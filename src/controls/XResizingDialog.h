#pragma once
// The base of the finish page: a picture background like the pages' base, plus a size gripper
// in the bottom-right corner, a minimum size of the size at creation, and a full repaint after
// every size change so a stretched picture follows the window. Template 110 of the resource
// library, whatever the derived class.
#include <windows.h>

#include "framework/Dialog.h"
#include "kits/BackgroundMode.h"
#include "kits/PictureBackground.h"

class CXResizingDialog : public CDialog {
public:
    CXResizingDialog();

    // Mode, then the picture (bitmap resource of the framework resource handle). Does not
    // invalidate: call before the first paint or invalidate afterwards.
    void SetBackground(UINT bitmapId, int mode);
    // Prepares a picture that a later SetBackground(bitmapId, Stretch) will show, on a thread
    // of its own, for the present client size; that SetBackground then only swaps it in.
    void PrepareBackground(UINT bitmapId);
    // True when the picture is ready to be shown 1:1 at the present client size.
    bool IsBackgroundPrepared(UINT bitmapId) const;

protected:
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT controlType) override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    HBRUSH HollowBrush() const { return CPictureBackground::HollowBrush(); }

private:
    void RecordMinimumSize();
    void OnSize(WPARAM sizeType);
    void OnPaint();
    LRESULT HitTest(WPARAM wParam, LPARAM lParam);
    bool LimitTrackSize(MINMAXINFO* limits) const;

    CPictureBackground background_;
    SIZE minimumSize_{0, 0};  // 0, 0: not recorded
    RECT gripper_{0, 0, 0, 0};  // client coordinates of the gripper last drawn
};
