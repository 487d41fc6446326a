#pragma once
// What an uninstaller must never remove: drive roots, the Windows and system folders, the
// program and common files folders themselves, the users folder and every profile, every shell
// folder, and any folder that holds one of these. Paths are compared case-insensitively, without
// trailing backslashes, with short (8.3) names and links resolved where the path exists.
#include <windows.h>

#include <string>
#include <vector>

class RemovalSafety {
public:
    // Collects the protected folders of this machine once.
    RemovalSafety();

    // True when path may be removed with everything in it; otherwise reason says why not.
    bool IsSafeToRemoveRecursively(const std::wstring& path, std::wstring& reason) const;

    struct ProtectedFolder {
        std::wstring path;    // normalized
        std::wstring source;  // where it came from, for the diagnostic log
    };
    const std::vector<ProtectedFolder>& ProtectedFolders() const { return folders_; }

    // Forward slashes turned, trailing backslashes dropped, short names made long (as far as the
    // path exists). FinalPath resolves the rest: it also turns short names into long ones.
    static std::wstring Normalize(const std::wstring& path);
    // Where the path really leads when it exists (links followed); empty otherwise.
    static std::wstring FinalPath(const std::wstring& path);

private:
    // A collector of one group of folders, joined into the whole list afterwards.
    struct NoFolders {};
    explicit RemovalSafety(NoFolders) {}
    struct GroupJob {
        RemovalSafety* collector;
        void (RemovalSafety::*add)();
    };
    static DWORD WINAPI CollectGroup(void* job);
    void Append(const RemovalSafety& group);

    void Add(const std::wstring& path, const std::wstring& source);
    void AddSystemFolders();
    void AddShellFolders();
    void AddKnownFolders();
    void AddEnvironmentFolders();
    void AddProfileFolders();
    const ProtectedFolder* ProtectedMatch(const std::wstring& normalized) const;

    std::vector<ProtectedFolder> folders_;
};
