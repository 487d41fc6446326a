#pragma once
// Resource IDs and colours of the button and label tests' resource library
// (ButtonLabelPictures.dll), drawn at build time by make-button-label-pictures.py.

#define IDB_BUTTON_NORMAL 301
#define IDB_BUTTON_SELECTED 302
#define IDB_BUTTON_FOCUS 303
#define IDB_BUTTON_DISABLED 304
#define IDI_OPTION_TICK 311
#define IDI_OPTION_CROSS 312
#define IDC_LINK_HAND 106
#define IDD_MINI_PAGE 320
#define IDC_MINI_OTHER 321
#define IDC_MINI_PICTURE 322
#define IDC_MINI_TICK 323

#ifndef RC_INVOKED
#include <windows.h>

// Each button picture is 64 x 32: one colour left of x = 32, another from there.
struct ButtonPicture {
    UINT id;
    COLORREF left;
    COLORREF right;
};
constexpr ButtonPicture kNormalPicture{IDB_BUTTON_NORMAL, RGB(200, 30, 30), RGB(120, 10, 10)};
constexpr ButtonPicture kSelectedPicture{IDB_BUTTON_SELECTED, RGB(30, 200, 30), RGB(10, 120, 10)};
constexpr ButtonPicture kFocusPicture{IDB_BUTTON_FOCUS, RGB(30, 30, 200), RGB(10, 10, 120)};
constexpr ButtonPicture kDisabledPicture{IDB_BUTTON_DISABLED, RGB(200, 200, 30), RGB(120, 120, 10)};
constexpr int kPictureSplitX = 32;

// The icons are 16 x 16: a square of one colour from (2, 2) to (13, 13), transparent around it.
constexpr COLORREF kTickIconColour = RGB(0, 160, 220);
constexpr COLORREF kCrossIconColour = RGB(220, 110, 0);
#endif
