#pragma once
// What an uninstaller must never remove: drive roots, the Windows and system folders, the
// program and common files folders themselves, the users folder and every profile, every shell
// folder, any folder that holds one of these, and anything inside a profile (a user's own
// files), except inside the temporary folder. Paths are compared case-insensitively, whole
// segments at a time, without trailing backslashes, with short (8.3) names and links resolved
// where the path exists.
#include <string>
#include <vector>

class RemovalSafety {
public:
    struct ProtectedFolder {
        enum class Reach {
            Folder,           // the folder itself (and so every folder that holds it)
            Content,          // and everything inside it: a profile
            ContentOfFolders  // and everything inside each folder in it: the users folder
        };
        std::wstring path;    // normalized
        std::wstring source;  // where it came from, for the diagnostic log
        Reach reach = Reach::Folder;
    };

    // Collects the protected folders of this machine once.
    RemovalSafety();
    // These folders only, and inside these temporary folders a profile's content may go.
    RemovalSafety(std::vector<ProtectedFolder> folders, std::vector<std::wstring> temporaryFolders);

    // True when path may be removed with everything in it; otherwise reason says why not.
    bool IsSafeToRemoveRecursively(const std::wstring& path, std::wstring& reason) const;

    const std::vector<ProtectedFolder>& ProtectedFolders() const { return folders_; }

    // Forward slashes turned, trailing backslashes dropped, short names made long (as far as the
    // path exists). FinalPath resolves the rest: it also turns short names into long ones.
    static std::wstring Normalize(const std::wstring& path);
    // Where the path really leads when it exists (links followed); empty otherwise.
    static std::wstring FinalPath(const std::wstring& path);

private:
    void Add(const std::wstring& path, const std::wstring& source,
             ProtectedFolder::Reach reach = ProtectedFolder::Reach::Folder);
    void AddSystemFolders();
    void AddShellFolders();
    void AddKnownFolders();
    void AddEnvironmentFolders();
    void AddProfileFolders();
    bool IsInTemporaryFolder(const std::wstring& normalized) const;
    bool IsProtected(const ProtectedFolder& folder, const std::wstring& normalized, bool content, std::wstring& reason) const;

    std::vector<ProtectedFolder> folders_;
    std::vector<std::wstring> temporaryFolders_;  // normalized, and where they lead
};
