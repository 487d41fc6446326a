// The product's files the removal takes by name, where nothing tells what the folder held
// before: every file the medium's sub-installers place there must be one of them.
#include "framework/FolderListing.h"
#include "uninstaller/InstalledContent.h"
#include "UninstallerTestSupport.h"

#include <gtest/gtest.h>

namespace {
// Every file below folder, as paths relative to it.
void AddFiles(const std::wstring& folder, const std::wstring& relative, std::vector<std::wstring>& files) {
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(FolderListing::Read(folder, entries)) << ToUtf8(folder);
    for (const FolderEntry& entry : entries) {
        const std::wstring path = relative.empty() ? entry.name : relative + L"\\" + entry.name;
        if (entry.IsFolder())
            AddFiles(folder + L"\\" + entry.name, path, files);
        else
            files.push_back(path);
    }
}

bool TakesFile(const std::vector<ContentRemoval>& removals, const std::wstring& path) {
    for (const ContentRemoval& removal : removals)
        if (removal.kind == ContentRemoval::Kind::File && EqualsIgnoreCase(removal.path, path)) return true;
    return false;
}
}  // namespace

// files\payload\<installer>\ is what each sub-installer copies into the installed folder.
TEST(InstalledContentTest, EveryPayloadFileOfTheMediumIsAProductFileTheRemovalTakes) {
    const std::wstring payload = MediumFolder() + L"\\files\\payload";
    std::vector<FolderEntry> installers;
    ASSERT_TRUE(FolderListing::Read(payload, installers));
    TempFolder installed(L"product-files");
    std::vector<std::wstring> files;
    for (const FolderEntry& installer : installers) {
        ASSERT_TRUE(installer.IsFolder()) << ToUtf8(installer.name);
        AddFiles(payload + L"\\" + installer.name, std::wstring(), files);
    }
    ASSERT_FALSE(files.empty());
    for (const std::wstring& file : files) {
        const size_t slash = file.rfind(L'\\');
        if (slash != std::wstring::npos) CreateDirectoryW(installed.File(file.substr(0, slash)).c_str(), nullptr);
        ASSERT_TRUE(WriteBytes(installed.File(file), "payload")) << ToUtf8(file);
    }

    std::vector<std::wstring> left;
    const std::vector<ContentRemoval> removals = InstalledContent::ProductItems(installed.Path(), left);
    for (const std::wstring& file : files)
        EXPECT_TRUE(TakesFile(removals, installed.File(file)))
            << ToUtf8(file) << " is on the medium's payload but not in medium/product-files.txt: a removal would leave it";
    EXPECT_TRUE(left.empty()) << Utf8Lines(left);
}

// Where the installed folder cannot be listed, nothing tells what else it holds: nothing goes.
TEST(InstalledContentTest, AFolderThatCannotBeListedHasNothingTakenFromIt) {
    TempFolder scratch(L"product-files");
    const std::wstring notAFolder = scratch.File(L"Tolvera");
    WriteBytes(notAFolder, "a file where the installed folder should be");
    std::vector<std::wstring> left;
    EXPECT_TRUE(InstalledContent::ProductItems(notAFolder, left).empty());
    EXPECT_TRUE(left.empty());
}
