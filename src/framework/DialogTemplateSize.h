#pragma once
// The client size a dialog of an extended dialog template (DIALOGEX) gets on this display,
// worked out before the dialog exists as the dialog manager works it out: the template's size
// in dialog units times the base units of its font. For work that can start before the dialog
// is made; whoever uses it checks the real size when the dialog is there.
#include <windows.h>

// False where the template cannot be read (not found, not extended, no font of its own).
bool DialogTemplateClientSize(HINSTANCE module, UINT templateId, SIZE& size);
