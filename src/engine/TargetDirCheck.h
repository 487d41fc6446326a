#pragma once
// The destination rules of the welcome and component pages, without any window: what the
// path becomes and which message (if any) rejects it.
#include <string>

#include "LocalizedText.h"

struct TargetDirVerdict {
    bool accepted;
    bool rewritten;              // trailing backslashes were normalised: the field shows the new text
    const TextEntry* rejection;  // the message to show when not accepted
};

// Applies the rules to targetDir (which it may rewrite). invalidCharacters is the page's own
// variant of the invalid-characters message.
TargetDirVerdict CheckTargetDirRules(std::wstring& targetDir, const TextEntry& invalidCharacters);

// The path text as the pages take it: trailing white space removed, then trailing dots.
std::wstring TrimPathText(const std::wstring& text);
// Only trailing white space removed.
std::wstring TrimTrailingWhitespace(const std::wstring& text);
