#pragma once
// Small pieces every page uses the same way.
#include "config/InstallRequest.h"
#include "pages/PageIds.h"

#include <windows.h>

#include <string>

class CBitmapButton;
class CButtonST;
class CLabelEx;

// A push button's pictures from the faces table.
void LoadFaces(CBitmapButton& button, const ButtonFaces& faces);
// The first page's background is stretched to the page's size while the page is made: the
// welcome page's (install wizard) or the maintenance page's.
void PrepareWelcomePicture();
void PrepareMaintenancePicture();

// An icon of the resource library at its own size; the caller owns it.
HICON LoadPageIcon(UINT iconId);
// The application icon as the page's small icon.
void SetSmallIcon(HWND page, HICON icon);
// Topmost, not moved or sized.
void MakeTopmost(HWND page);
// A clickable text: the given colour, the hand cursor (the label's fallback where the system
// has none), and a link for a screen reader.
void MakeLinkLabel(CLabelEx& label, COLORREF colour);
// A tick (check box) or an option (option button) showing whether it is on: its icon, and the
// checked state a screen reader reads, always together.
void ShowTicked(CButtonST& tick, bool ticked);
void ShowChosen(CButtonST& option, bool chosen);
// The licence tick of the welcome and component pages: its icon from LicenceAccepted, and a
// click that toggles it.
void ShowLicenceAcceptance(CButtonST& tick);
void ToggleLicenceAcceptance(CButtonST& tick);
// An option button's text colour with the pointer over it and away from it, each repainted.
void SetOptionTextColour(CButtonST& option, COLORREF colour);
// The system-requirements window, captioned with the link's current text and sized to the
// page's client area.
void ShowRequirementsWindow(HWND page, HWND link);
// Asks whether to install into a destination that already holds files. True to go on.
bool AskAboutNonEmptyDestination(HWND page);
// The free space of the destination's drive (not on a network path); the check shows its own
// messages. True to go on.
bool CheckDestinationSpace();
// Tells a verdict of CheckDiskSpace that stops an installation (texts 2002 and 2001) in a
// framework box; true when there is enough space.
bool AcceptDiskSpace(int verdict);
// The setup registry key for the installation about to start; a key that cannot be written is
// told (text 2003) and the installation goes on.
void WriteSetupKeyOrTell(HWND page, const InstallRequest& request);
// Both, in this order: what every page does before an installation starts.
bool ConfirmDestinationBeforeInstall(HWND page);
// A click on a button or a label (BN_CLICKED, STN_CLICKED) or the keyboard's Enter and Escape:
// the only notifications a page acts on. The second click of a double click arrives as
// BN_DOUBLECLICKED or STN_DBLCLK and does nothing more.
bool IsClick(UINT notificationCode);
// The controls' text in TextColour over the page's picture.
HBRUSH ColourStaticText(HDC dc);
