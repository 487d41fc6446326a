#pragma once
// What a path written by the setup program looks like: absolute (a drive or a \\server\share),
// plain segments only. Anything else in install.log or the setup key was not written by it.
#include <string>
#include <vector>

class PathSyntax {
public:
    // Forward slashes become backslashes and trailing backslashes go, so "C:/x/" reads "C:\x".
    static std::wstring Clean(const std::wstring& path);
    // "C:" or "\\server\share" for an absolute path; empty for anything else.
    static std::wstring Root(const std::wstring& path);
    static bool IsDriveRoot(const std::wstring& path);
    // The segments after the root ("C:\a\b" gives a, b).
    static std::vector<std::wstring> Segments(const std::wstring& path);
    // True for an absolute path whose segments are plain names: no "." or "..", no empty
    // segment, no name that Windows would shorten (trailing dot or blank), no wildcard, stream
    // or device syntax. A '?' may stand for a character outside the ANSI code page.
    static bool IsPlainAbsolutePath(const std::wstring& path, bool allowQuestionMarks, std::wstring& reason);
    // A plain file or key name: one segment, as above. reason reads as a predicate ("has ...").
    static bool IsPlainName(const std::wstring& name, bool allowQuestionMarks, std::wstring& reason);
    // Up to the last backslash; empty when there is none.
    static std::wstring ParentOf(const std::wstring& path);
    static std::wstring NameOf(const std::wstring& path);
    // path lies below folder (case-insensitive, whole segments).
    static bool IsInside(const std::wstring& path, const std::wstring& folder);
    static bool IsSameOrInside(const std::wstring& path, const std::wstring& folder);
};
