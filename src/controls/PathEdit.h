#pragma once
// The destination's edit field: Escape or Enter leaves the edit (the page shows its path label
// again, with the focus) instead of cancelling the page or pressing its default button; the
// next Enter presses the default button.
#include <functional>

#include "framework/Edit.h"

class CPathEdit : public CEdit {
public:
    // What leaving the edit does (told whether Enter left it); without it Escape and Enter go to
    // the page as usual.
    void SetOnLeave(std::function<void(bool byEnter)> onLeave) { onLeave_ = std::move(onLeave); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::function<void(bool byEnter)> onLeave_;
};
