#pragma once
// A copy of the sample medium that a test may change, the journal its programs write, and the
// removal of everything an installation of the sample product leaves on the machine.
#include "TestSupport.h"

#include <string>
#include <vector>

class MediumCopy {
public:
    explicit MediumCopy(const std::wstring& name);

    const std::wstring& Path() const { return folder_.Path(); }
    std::wstring File(const std::wstring& relative) const { return folder_.File(relative); }
    void Remove(const std::wstring& relative) const;
    // Replaces a program by a file that is no program, so starting it fails.
    void Break(const std::wstring& relative) const;
    void Replace(const std::wstring& relative, const std::wstring& source) const;
    void WriteSetupIni(const std::string& content) const;

private:
    TempFolder folder_;
};

bool CopyTree(const std::wstring& from, const std::wstring& to);

// The command lines the medium's programs recorded, one per run, in order.
class ProgramJournal {
public:
    explicit ProgramJournal(const std::wstring& path);
    ~ProgramJournal();
    std::vector<std::wstring> Lines() const;
    // The lines that contain the text.
    std::vector<std::wstring> LinesWith(const std::wstring& text) const;
    // Index of the first line containing the text, or -1.
    int IndexOf(const std::wstring& text) const;
    // The programs below the folder that ran (each line begins with the program's quoted path),
    // as paths relative to the folder, in the order they ran.
    std::vector<std::wstring> ProgramsBelow(const std::wstring& folder) const;

private:
    std::wstring path_;
};

// The packages below the folder that the diagnostic log says were installed, as paths relative
// to the folder, in the order they were installed.
std::vector<std::wstring> PackagesInstalledBelow(const std::wstring& folder, const std::wstring& diagnosticLogPath);

// Undoes an installation of the sample product into targetDir (registrations, packages,
// registry keys, shortcuts, folders), so every test starts from a clean machine.
void RemoveSampleProduct(const std::wstring& targetDir);

// The common files folder and the all-users desktop and programs folders.
std::wstring CommonFilesFolder();
std::wstring CommonDesktopFolder();
std::wstring CommonProgramsFolder();
std::wstring SystemProgram(const wchar_t* name);
