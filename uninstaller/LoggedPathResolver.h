#pragma once
// install.log is written in the ANSI code page: a character outside it became '?'. The real
// file or folder is found again by letting each '?' stand for exactly one character, and only a
// single match counts, so a '?' never widens a removal to several things.
#include <string>

struct ResolvedPath {
    enum class State { Found, Missing, Ambiguous };
    State state = State::Missing;
    std::wstring path;    // the real path when found; otherwise the logged one
    std::wstring detail;  // for the diagnostic log when not found
};

class LoggedPathResolver {
public:
    static ResolvedPath Resolve(const std::wstring& loggedPath);
    // name has the pattern's length and equals it (ignoring case) wherever the pattern has no '?'.
    static bool NameMatchesPattern(const std::wstring& name, const std::wstring& pattern);
    // The same, segment by segment, for a whole path (its UTF-16 form against the logged one).
    static bool PathMatchesPattern(const std::wstring& path, const std::wstring& loggedPath);
};
