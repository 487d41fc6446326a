/*
 * Helpers for tests that install the sample product: they copy and alter the medium, read back
 * which programs and packages a run started, and clear the product off the machine. The stub
 * programs' journal and the setup's diagnostic log are both reduced to paths relative to a folder,
 * so that a test can compare them with the medium's layout. Nothing is cached; each query reads
 * its file again.
 */
#include "SampleProduct.h"

#include <shlobj.h>

namespace {
// Product codes of the sample packages (medium/packages/*.wxs).
const wchar_t* const kSamplePackageCodes[] = {
    L"{757F6510-DCD0-4E53-9CC5-943C5414C140}",  // msxml6.msi
    L"{B813BFEE-193B-47B4-96C1-39316BECF9D2}",  // msxml6_x64.msi
    L"{816FAA26-8E00-494C-987A-BAFCA552871C}",  // symbols.msi
    L"{5342C21E-BA1F-4EF6-BADB-8825610812CA}",  // samples_extra.msi
    L"{155B0D8D-29D5-4ADC-A264-6A96EB03422A}",  // reboot.msi (test package)
};
const wchar_t* const kSampleClasses[] = {
    L"SOFTWARE\\Classes\\Tolvera.Application",
    L"SOFTWARE\\Classes\\CLSID\\{262B3311-304F-4124-AF8B-5F5D47F0C1A2}",
    L"SOFTWARE\\Classes\\CLSID\\{35A20BDF-25B4-4BA7-9FA7-6F855FD66A99}",
};

std::wstring SpecialFolder(int csidl) {
    wchar_t folder[MAX_PATH] = L"";
    SHGetFolderPathW(nullptr, csidl, nullptr, 0, folder);
    return folder;
}
}  // namespace

std::wstring CommonFilesFolder() { return SpecialFolder(CSIDL_PROGRAM_FILES_COMMON); }
std::wstring CommonDesktopFolder() { return SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY); }
std::wstring CommonProgramsFolder() { return SpecialFolder(CSIDL_COMMON_PROGRAMS); }

std::wstring SystemProgram(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder) + L"\\" + name;
}

bool CopyTree(const std::wstring& from, const std::wstring& to) {
    // The result is ignored because the folder may already exist, as a TempFolder or from an
    // earlier copy.
    CreateDirectoryW(to.c_str(), nullptr);
    bool ok = true;
    bool listed = ForEachEntry(from, [&](const WIN32_FIND_DATAW& entry) {
        std::wstring name = entry.cFileName;
        // The copy comes before && ok, so one failure is remembered but does not keep the
        // remaining entries from being copied.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = CopyTree(from + L"\\" + name, to + L"\\" + name) && ok;
        else
            ok = CopyFileW((from + L"\\" + name).c_str(), (to + L"\\" + name).c_str(), FALSE) && ok;
    });
    return listed && ok;
}

MediumCopy::MediumCopy(const std::wstring& name) : folder_(L"medium-" + name) { CopyTree(MediumFolder(), folder_.Path()); }

void MediumCopy::Remove(const std::wstring& relative) const { DeleteFileW(File(relative).c_str()); }

// The file stays in place under its name but can no longer be started, unlike after Remove, where
// it is missing.
void MediumCopy::Break(const std::wstring& relative) const { WriteBytes(File(relative), "not a program"); }

void MediumCopy::Replace(const std::wstring& relative, const std::wstring& source) const {
    CopyFileW(source.c_str(), File(relative).c_str(), FALSE);
}

void MediumCopy::WriteSetupIni(const std::string& content) const { WriteBytes(File(L"Setup.ini"), content); }

// Starts with an empty journal and announces its path in this process's environment. Child
// processes inherit the environment when they start, so the journal has to be created before the
// setup is.
ProgramJournal::ProgramJournal(const std::wstring& path) : path_(path) {
    DeleteFileW(path.c_str());
    SetEnvironmentVariableW(L"TOLV_STUB_JOURNAL", path.c_str());
}

// A null value deletes the variable, so programs started later do not inherit the path.
ProgramJournal::~ProgramJournal() { SetEnvironmentVariableW(L"TOLV_STUB_JOURNAL", nullptr); }

std::vector<std::wstring> ProgramJournal::Lines() const { return SplitLines(FromUtf8(ReadBytes(path_))); }

std::vector<std::wstring> ProgramJournal::LinesWith(const std::wstring& text) const {
    std::vector<std::wstring> matching;
    for (const std::wstring& line : Lines())
        if (line.find(text) != std::wstring::npos) matching.push_back(line);
    return matching;
}

// Comparing the indexes of two texts tells which was journalled first; -1 means that no line
// contains the text.
int ProgramJournal::IndexOf(const std::wstring& text) const {
    std::vector<std::wstring> lines = Lines();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) != std::wstring::npos) return static_cast<int>(i);
    return -1;
}

namespace {
// The path relative to the folder, or empty when the path is not below it.
std::wstring RelativeBelow(const std::wstring& folder, const std::wstring& path) {
    // The trailing backslash keeps a sibling from matching: for C:\A, the path C:\A\x.exe gives
    // x.exe, while C:\AB\x.exe gives an empty string.
    const std::wstring prefix = folder + L"\\";
    return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : std::wstring();
}
}  // namespace

std::vector<std::wstring> ProgramJournal::ProgramsBelow(const std::wstring& folder) const {
    std::vector<std::wstring> programs;
    for (const std::wstring& line : Lines()) {
        // A program line starts with its quoted path. For "C:\m\a.exe" /q the closing quote is at
        // 11, so the ten characters from 1 on are the path. Lines without such a path are skipped.
        size_t end = line.find(L'"', 1);
        if (line.empty() || line[0] != L'"' || end == std::wstring::npos) continue;
        std::wstring relative = RelativeBelow(folder, line.substr(1, end - 1));
        if (!relative.empty()) programs.push_back(relative);
    }
    return programs;
}

std::vector<std::wstring> PackagesInstalledBelow(const std::wstring& folder, const std::wstring& diagnosticLogPath) {
    std::vector<std::wstring> packages;
    const std::wstring log = FromUtf8(ReadBytes(diagnosticLogPath));
    const std::wstring marker = L"installing package \"";
    for (size_t at = log.find(marker); at != std::wstring::npos; at = log.find(marker, at + 1)) {
        // The log writes paths with doubled backslashes.
        size_t start = at + marker.size(), end = log.find(L'"', start);
        std::wstring path;
        for (size_t i = start; i < end; ++i) {
            // Skips the first backslash of a pair and keeps the second, so C:\\m\\a.msi becomes
            // C:\m\a.msi.
            if (log[i] == L'\\' && i + 1 < end) ++i;
            path += log[i];
        }
        std::wstring relative = RelativeBelow(folder, path);
        if (!relative.empty()) packages.push_back(relative);
    }
    return packages;
}

// Brings the machine back to a state without the product, whether it was installed fully, partly
// or not at all. The order matters: the program and the shell extension unregister themselves, so
// both have to run before their files are deleted.
void RemoveSampleProduct(const std::wstring& targetDir) {
    const std::wstring product = targetDir + L"\\tolv.exe";
    if (GetFileAttributesW(product.c_str()) != INVALID_FILE_ATTRIBUTES)
        RunAndWait(Quote(product) + L" -UnRegserver -nologo", 30000);
    const std::wstring shellExtension = CommonFilesFolder() + L"\\Hollenby\\dwgthumb.dll";
    if (GetFileAttributesW(shellExtension.c_str()) != INVALID_FILE_ATTRIBUTES)
        RunAndWait(Quote(SystemProgram(L"regsvr32.exe")) + L" /u /s " + Quote(shellExtension), 30000);
    // The exit codes are not looked at, so a package that is not installed does not stop the rest
    // of the cleanup.
    for (const wchar_t* code : kSamplePackageCodes)
        RunAndWait(Quote(SystemProgram(L"msiexec.exe")) + L" /x " + code + L" /qn", 120000);
    for (const wchar_t* key : kSampleClasses) RegDeleteTreeW(HKEY_LOCAL_MACHINE, key);
    // Deletes the maker's whole key, not just the entries of one installation.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Hollenby");
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tolvera2019_");
    DeleteFileW((CommonDesktopFolder() + L"\\Tolvera2019.lnk").c_str());
    // The shared folders go last, after regsvr32 and the package removals have had their use of
    // the files in them.
    RemoveTree(CommonProgramsFolder() + L"\\Hollenby");
    RemoveTree(CommonFilesFolder() + L"\\Hollenby");
    // Only a test's own folder: never a drive root or anything short enough to be shared.
    if (targetDir.size() > 8 && targetDir.find(L"tolv") != std::wstring::npos) RemoveTree(targetDir);
}
