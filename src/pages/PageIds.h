#pragma once
// Page exit codes, the pages' dialog templates and the control, picture and icon IDs of the
// resource library that the pages use.
#include <windows.h>

// Page exit codes (besides IDOK and IDCANCEL).
constexpr int IDC_BACK = 1000;
constexpr int IDC_NEXT = 1001;
constexpr int IDC_CUSTOM = 1017;
constexpr int IDC_INSTALL_NOW = 1018;
constexpr int IDC_SHOW_LICENSE = 1038;

// Dialog templates.
constexpr UINT IDD_WELCOME = 102;
constexpr UINT IDD_LICENSE = 103;
constexpr UINT IDD_FEATURE = 105;
constexpr UINT IDD_WELCOME_MAINT = 108;
constexpr UINT IDD_COMPLETE_ERROR = 109;
constexpr UINT IDD_FINISH = 110;
constexpr UINT IDD_COPY_FILES = 111;

// Controls.
constexpr UINT IDC_RICHEDIT_LICENSE = 1002;
constexpr UINT IDC_ACCEPT = 1003;
constexpr UINT IDC_DECLINE = 1004;
constexpr UINT IDC_REMOVE = 1007;
constexpr UINT IDC_CHANGE = 1011;
constexpr UINT IDC_REINSTALL = 1012;
constexpr UINT IDC_PROGRESS = 1013;
constexpr UINT IDC_WORKSPACE_MODERN = 1014;
constexpr UINT IDC_WORKSPACE_CLASSIC = 1015;
constexpr UINT IDC_SHADE = 1019;
constexpr UINT IDC_REQUIREMENT = 1020;
constexpr UINT IDC_WELCOME_PATH_EDIT = 1023;
constexpr UINT IDC_WELCOME_BROWSE = 1024;
constexpr UINT IDC_FEATURE_PATH_EDIT = 1025;
constexpr UINT IDC_FEATURE_BROWSE = 1026;
constexpr UINT IDC_DESTINATION_CAPTION = 1027;
constexpr UINT IDC_TEXT_1031 = 1031;
constexpr UINT IDC_TEXT_1032 = 1032;
constexpr UINT IDC_TEXT_1033 = 1033;
constexpr UINT IDC_ROW_BUTTON_PLACE = 1034;
constexpr UINT IDC_ROW_TEXT_PLACE = 1035;
constexpr UINT IDC_SECOND_ROW_PLACE = 1036;
constexpr UINT IDC_LICENSE_TICK = 1037;
constexpr UINT IDC_LICENSE_LINK = 1038;
constexpr UINT IDC_TEXT_1039 = 1039;
constexpr UINT IDC_WELCOME_PATH_LABEL = 1040;
constexpr UINT IDC_FEATURE_PATH_LABEL = 1041;
constexpr UINT IDC_TEXT_1042 = 1042;
constexpr UINT IDC_LICENSE_BACKDROP = 1043;
constexpr UINT IDC_PAGE_NOTE = 1044;  // the component page's subtitle, the failure page's advice
constexpr UINT IDC_COMPONENT_BUTTON_FIRST = 3001;
constexpr UINT IDC_COMPONENT_TEXT_FIRST = 4001;

// Pictures and icons.
constexpr UINT IDI_APPLICATION_ICON = 128;
constexpr UINT IDI_TICKED = 131;
constexpr UINT IDI_UNTICKED = 132;
constexpr UINT IDI_NOT_CHOSEN = 137;
constexpr UINT IDI_CHOSEN = 138;
constexpr UINT IDB_WELCOME = 129;
constexpr UINT IDB_FEATURE = 139;
constexpr UINT IDB_FINISH_MAINTENANCE = 140;
constexpr UINT IDB_SLIDE_FIRST = 141;
constexpr UINT IDB_MAINTENANCE = 185;
constexpr UINT IDB_WORKSPACE_MODERN = 187;
constexpr UINT IDB_WORKSPACE_CLASSIC = 188;

// A push button's pictures; see ButtonFaces.inc.
struct ButtonFaces {
    UINT normal;
    UINT pressed;
    UINT hover;
    UINT disabled;  // 0: the button has no disabled picture
    // The same faces where the page never disables the button and loads no disabled picture.
    constexpr ButtonFaces WithoutDisabled() const { return {normal, pressed, hover, 0}; }
};
namespace Faces {
#define TOLV_BUTTON_FACES(name, normal, pressed, hover, disabled) \
    constexpr ButtonFaces name{normal, pressed, hover, disabled};
#include "pages/ButtonFaces.inc"
#undef TOLV_BUTTON_FACES
// Every set, in the table's order.
constexpr ButtonFaces All[] = {
#define TOLV_BUTTON_FACES(name, normal, pressed, hover, disabled) name,
#include "pages/ButtonFaces.inc"
#undef TOLV_BUTTON_FACES
};
}  // namespace Faces

// The system-requirements page of the resource library.
constexpr wchar_t kRequirementPage[] = L"REQUIREMENT";
