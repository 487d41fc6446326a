#pragma once
// The destination of the welcome and component pages: the path text exchanged with the edit
// field (hidden until the user edits), the path label, and what both pages do with them. The
// page keeps the three members; this works on them.
#include <string>

#include "controls/LabelPath.h"
#include "controls/PathEdit.h"
#include "framework/Dialog.h"
#include "texts/LocalizedText.h"

class CDestinationField {
public:
    // invalidCharacters: the page's own variant of the invalid-characters message.
    CDestinationField(CDialog& page, CPathEdit& edit, CLabelPath& label, std::wstring& pathText,
                      const TextEntry& invalidCharacters);

    // The path text into TargetDir: trailing white space removed, then trailing dots.
    void TakePath();
    // A click on the path label: the text into TargetDir (the welcome page trims trailing white
    // space first, the component page takes it as it is), then editing.
    void EditPath(bool trimTrailingWhitespace);
    // 1 when TargetDir is acceptable; 0 after telling the user why not. A normalised path is
    // written back into the field.
    int CheckTargetDir();
    // Label hidden, edit field shown with the focus and the caret at the end.
    void EnterEditing();
    // Escape or Enter in the edit field: the label shows the text as edited; the focus goes
    // back to it (Escape) or to the default button (Enter). The text is taken at the next
    // command that takes the path, as before.
    void LeaveEditing(bool byEnter);
    // The folder browser; a choice goes into the field, which is then being edited.
    void Browse();

private:
    CDialog& page_;
    CPathEdit& edit_;
    CLabelPath& label_;
    std::wstring& pathText_;
    const TextEntry& invalidCharacters_;
};
