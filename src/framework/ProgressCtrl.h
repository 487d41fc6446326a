/*
 * Turns method calls into progress-bar messages.
 */
#pragma once
// The common-control progress bar.
#include <commctrl.h>

#include "framework/Wnd.h"

class CProgressCtrl : public CWnd {
public:
    virtual void SetRange(int lower, int upper) {
        // Both bounds share one LPARAM, so each must fit 16 bits.
        Send(PBM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(lower), static_cast<WORD>(upper)));
    }
    virtual void SetPos(int position) { Send(PBM_SETPOS, static_cast<WPARAM>(position), 0); }
};
