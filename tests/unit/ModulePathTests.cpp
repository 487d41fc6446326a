// The module paths the programs find themselves and their resource library by, also where the
// medium sits deeper than MAX_PATH.
#include "framework/ModulePath.h"
#include "framework/StringTools.h"
#include "framework/UniqueResource.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// A resource-only library of the build: it loads without running any code.
std::wstring SampleLibrary() { return BinFolder() + L"\\TestTexts.dll"; }

// Below base, folders of 100-letter names until the path is at least `length` long; the long
// form (\\?\) is what makes and copies a path past MAX_PATH.
std::wstring DeepFolder(const std::wstring& base, size_t length) {
    std::wstring folder = base;
    CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr);
    for (wchar_t letter = L'a'; folder.size() < length; ++letter) {
        folder += L"\\" + std::wstring(100, letter);
        CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr);
    }
    return folder;
}

struct LibraryPlace {
    const char* what;
    size_t folderLength;  // the folder's path is at least this long (0: one short folder)
};

TEST(ModulePathTest, TheProgramFileIsTheRunningTestProgram) {
    const std::wstring path = ModuleFilePath();
    ASSERT_GT(path.size(), 4u);
    EXPECT_TRUE(EqualsIgnoreCase(path.substr(path.size() - 4), L".exe")) << path;
    EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
    EXPECT_EQ(ModuleFilePath(nullptr), path);
    EXPECT_EQ(ModuleFolder(), path.substr(0, path.rfind(L'\\')));
    EXPECT_EQ(ModuleBaseName(), L"tolv_unit_tests");
}

// A library's path is given whole however long it is: past MAX_PATH the buffer grows, once and
// more than once.
TEST(ModulePathTest, ALibrarysPathIsWholeAlsoPastMaxPath) {
    const LibraryPlace places[] = {
        {"a short folder", 0},
        {"a folder a little past MAX_PATH", MAX_PATH + 10},
        {"a folder past twice MAX_PATH", 2 * MAX_PATH + 10},
        {"a folder past four times MAX_PATH", 4 * MAX_PATH + 10},
    };
    TempFolder temp(L"module-path");
    int index = 0;
    for (const LibraryPlace& place : places) {
        const std::wstring folder = DeepFolder(temp.Path() + L"\\" + std::to_wstring(++index), place.folderLength);
        const std::wstring library = folder + L"\\TestTexts.dll";
        ASSERT_TRUE(CopyFileW(SampleLibrary().c_str(), (L"\\\\?\\" + library).c_str(), FALSE)) << place.what;
        UniqueModule module(LoadLibraryW((L"\\\\?\\" + library).c_str()));
        ASSERT_TRUE(module) << place.what << ", error " << GetLastError();
        std::wstring path = ModuleFilePath(module.Get());
        // The long form's prefix, where the system keeps it, is no part of the path.
        if (path.rfind(L"\\\\?\\", 0) == 0) path = path.substr(4);
        EXPECT_TRUE(EqualsIgnoreCase(path, library)) << place.what << ": " << ToUtf8(path);
        EXPECT_GE(path.size(), place.folderLength) << place.what;
    }
}
}  // namespace
