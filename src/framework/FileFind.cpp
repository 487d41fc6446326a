/*
 * Reads one match ahead: FindNextFile copies next_ to current_ before advancing, so the last match
 * is delivered by the call that returns false.
 */
#include "framework/FileFind.h"

bool CFileFind::FindFile(const std::wstring& pattern) {
    Close();
    find_.Reset(FindFirstFileW(pattern.c_str(), &next_));
    hasNext_ = find_.IsValid();
    return hasNext_;
}

bool CFileFind::FindNextFile() {
    if (!hasNext_) return false;
    current_ = next_;
    hasNext_ = ::FindNextFileW(find_.Get(), &next_) != FALSE;
    return hasNext_;
}

void CFileFind::Close() {
    find_.Reset();
    hasNext_ = false;
}
