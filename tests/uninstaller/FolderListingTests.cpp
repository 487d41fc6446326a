// The one walk over a folder: whole or reported as failed, never a part taken for the whole.
#include "framework/FolderListing.h"
#include "UninstallerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Checks that FolderListing::Read gives the entries of a folder without "." and "..", and that a
// failure returns false, empties the vector and leaves its reason in the last error. The tests
// build a scratch folder and compare what Read returns. NamesOf sorts the names first, because the
// file system does not promise an order.
std::vector<std::wstring> NamesOf(const std::vector<FolderEntry>& entries) {
    std::vector<std::wstring> names;
    for (const FolderEntry& entry : entries) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

TEST(FolderListingTest, AFolderIsListedWholeWithoutItsDotEntries) {
    TempFolder scratch(L"listing");
    WriteBytes(scratch.File(L"five.txt"), "12345");
    CreateDirectoryW(scratch.File(L"sub").c_str(), nullptr);
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(FolderListing::Read(scratch.Path(), entries));
    EXPECT_EQ(NamesOf(entries), (std::vector<std::wstring>{L"five.txt", L"sub"}));
    for (const FolderEntry& entry : entries) {
        EXPECT_EQ(entry.IsFolder(), entry.name == L"sub") << ToUtf8(entry.name);
        if (!entry.IsFolder()) {
            EXPECT_EQ(entry.size, 5u);
        }
    }

    // A pattern that matches nothing in a folder that is there is an empty listing, not a failure.
    ASSERT_TRUE(FolderListing::Read(scratch.Path(), entries, L"*.none"));
    // The vector still held two entries from the first call, so this also shows that Read clears
    // it.
    EXPECT_TRUE(entries.empty());
}

TEST(FolderListingTest, AFolderThatCannotBeListedIsAFailureNotAnEmptyFolder) {
    TempFolder scratch(L"listing");
    WriteBytes(scratch.File(L"a file"), "not a folder");
    const struct {
        const char* what;
        std::wstring folder;
    } cases[] = {
        {"a missing folder", scratch.File(L"missing")},
        {"a file", scratch.File(L"a file")},
    };
    for (const auto& test : cases) {
        // Starts with an entry in it, so that an empty vector afterwards must be Read's doing.
        std::vector<FolderEntry> entries{FolderEntry{L"left over"}};
        // Clears any older error, so a code found later was set after this point.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(FolderListing::Read(test.folder, entries)) << test.what;
        EXPECT_TRUE(entries.empty()) << test.what;
        EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << test.what << ": the reason is kept";
        // This code is how a walk with FindNextFileW ends normally, so it would explain nothing as
        // a reason for failure.
        EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES)) << test.what;
    }
}
