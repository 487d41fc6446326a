#pragma once
// The destination rules of the welcome and component pages and of the quiet install, without
// any window: what the path becomes and which message (if any) rejects it.
#include <string>

#include "texts/LocalizedText.h"

struct TargetDirVerdict {
    bool accepted;
    bool rewritten;              // the path was normalised: the field shows the new text
    const TextEntry* rejection;  // the message to show when not accepted
    std::wstring reason;         // why not, in words, for the diagnostic log
};

// Applies the rules to targetDir (which it may rewrite): the form of the path, its characters
// and device names, its drive (a path from the current drive's root gets it), that it neither
// is nor holds a folder the uninstaller protects, and that an install.log in it is this
// product's. invalidCharacters is the
// page's own variant of the invalid-characters message.
TargetDirVerdict CheckTargetDirRules(std::wstring& targetDir, const TextEntry& invalidCharacters);

// The quiet install's destination, and the quiet removal's TARGETDIR: the folder trimmed as the
// pages take a typed path, then checked with their rules, so one spelling names the same folder
// for both. 1 when it may be used (folder then holds the full folder path with its drive,
// without trailing backslash); 0 after the reason went into the diagnostic log. role names
// the folder there ("destination", "installed folder").
int CheckQuietTargetDir(std::wstring& folder, const wchar_t* role = L"destination");

// The path text as the pages take it: trailing white space removed, then trailing dots.
std::wstring TrimPathText(const std::wstring& text);
// Only trailing white space removed.
std::wstring TrimTrailingWhitespace(const std::wstring& text);
