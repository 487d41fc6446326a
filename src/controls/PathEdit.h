#pragma once
// The destination's edit field: Escape leaves the edit (the page shows its path label again)
// instead of cancelling the page.
#include <functional>

#include "framework/Edit.h"

class CPathEdit : public CEdit {
public:
    // What leaving the edit does; without it Escape goes to the page as usual.
    void SetOnLeave(std::function<void()> onLeave) { onLeave_ = std::move(onLeave); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::function<void()> onLeave_;
};
