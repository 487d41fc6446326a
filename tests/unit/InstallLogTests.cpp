/*
 * Checks the text of install.log byte by byte, both for single entries and for those written while
 * a folder tree is created. The log's place follows the global TargetDir, which the fixture points
 * at a fresh folder for each test; two tests move it to see what a missing or unusually named
 * folder does. The exact bytes matter because the uninstaller works from this log.
 */
#include "config/SetupConfig.h"
#include "engine/InstallLog.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {
class InstallLogTest : public ::testing::Test {
protected:
    // TargetDir is set after folder_ is made, since it takes its path.
    InstallLogTest() : folder_(L"installlog") { TargetDir = folder_.Path(); }
    std::string Log() const { return ReadBytes(folder_.File(L"install.log")); }
    // The separator stands before an entry, not after it: the log begins with CR CR LF and its
    // last entry has no line end.
    static std::string Entry(const std::string& text) { return "\r\r\n" + text; }

    TempFolder folder_;
};

TEST_F(InstallLogTest, EachEntryFollowsCarriageReturnCarriageReturnLineFeed) {
    CGlobalUtils::WriteInstallLog(L"A");
    CGlobalUtils::WriteInstallLog(L"WriteRegStr: \"HKEY_LOCAL_MACHINE\\Software\\X\" \"Platform\"=\"x86\"");
    EXPECT_EQ(Log(), "\r\r\nA\r\r\nWriteRegStr: \"HKEY_LOCAL_MACHINE\\Software\\X\" \"Platform\"=\"x86\"");
}

TEST_F(InstallLogTest, LogWithoutItsFolderLosesTheEntrySilently) {
    TargetDir = folder_.File(L"not-yet-created");
    CGlobalUtils::WriteInstallLog(L"lost");
    // Writing an entry does not create the missing folder as a side effect.
    EXPECT_EQ(GetFileAttributesW(folder_.File(L"not-yet-created").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(InstallLogTest, CreatesAndLogsOnlyTheMissingFolders) {
    const std::wstring existing = folder_.File(L"Common Files");
    ASSERT_TRUE(CreateDirectoryW(existing.c_str(), nullptr));
    EXPECT_EQ(CGlobalUtils::CreateDirectoryTree(existing + L"\\Hollenby\\"), 1);
    const std::string created = ToUtf8(existing + L"\\Hollenby");
    // A created folder leaves two entries, first the one with "(0)" and then "created". The path
    // is logged without its closing separator, and "Common Files", which was there before, is
    // absent.
    EXPECT_EQ(Log(), Entry("CreateDirectory: \"" + created + "\" (0)") + Entry("CreateDirectory: \"" + created + "\" created"));
    // Existing folders are neither touched nor logged; a last part without a separator is not made.
    EXPECT_EQ(CGlobalUtils::CreateDirectoryTree(existing + L"\\Hollenby\\Tolvera"), 1);
    EXPECT_EQ(GetFileAttributesW((existing + L"\\Hollenby\\Tolvera").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Log(), Entry("CreateDirectory: \"" + created + "\" (0)") + Entry("CreateDirectory: \"" + created + "\" created"));
}

TEST_F(InstallLogTest, CreatesNestedFoldersWithForwardSlashesToo) {
    // Either slash ends a folder name. The log keeps the slash as it was given, so the inner
    // folder appears as "\a/b".
    EXPECT_EQ(CGlobalUtils::CreateDirectoryTree(folder_.Path() + L"\\a/b\\"), 1);
    const std::string a = ToUtf8(folder_.Path() + L"\\a"), b = ToUtf8(folder_.Path() + L"\\a/b");
    EXPECT_EQ(Log(), Entry("CreateDirectory: \"" + a + "\" (0)") + Entry("CreateDirectory: \"" + a + "\" created") +
                         Entry("CreateDirectory: \"" + b + "\" (0)") + Entry("CreateDirectory: \"" + b + "\" created"));
    EXPECT_NE(GetFileAttributesW((folder_.Path() + L"\\a\\b").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(InstallLogTest, PathsThatCannotBeCreatedStopAtTheFirstFolder) {
    // A path without a drive and a network path: both are refused with 0 and leave no entry.
    for (const wchar_t* path : {L"\\tolv-root-folder\\", L"\\\\server\\share\\folder\\"}) {
        EXPECT_EQ(CGlobalUtils::CreateDirectoryTree(path), 0) << ToUtf8(path);
    }
    EXPECT_EQ(Log(), "");
    // Folders made before the failure stay, and so do their entries.
    EXPECT_EQ(CGlobalUtils::CreateDirectoryTree(folder_.Path() + L"\\made\\bad|name\\"), 0);
    const std::string made = ToUtf8(folder_.Path() + L"\\made");
    EXPECT_EQ(Log(), Entry("CreateDirectory: \"" + made + "\" (0)") + Entry("CreateDirectory: \"" + made + "\" created"));
}

TEST_F(InstallLogTest, NamesOutsideTheAnsiCodePageAreLoggedWithReplacementCharacters) {
    const std::wstring name = L"\u0416\u6f22";  // not in the prefix's ANSI code page
    EXPECT_EQ(CGlobalUtils::CreateDirectoryTree(folder_.Path() + L"\\" + name + L"\\"), 1);
    EXPECT_NE(GetFileAttributesW((folder_.Path() + L"\\" + name).c_str()), INVALID_FILE_ATTRIBUTES);
    // Each of the two characters becomes one "?" in the log, while the folder on the disk has its
    // real name.
    const std::string logged = ToUtf8(folder_.Path()) + "\\??";
    EXPECT_EQ(Log(), Entry("CreateDirectory: \"" + logged + "\" (0)") + Entry("CreateDirectory: \"" + logged + "\" created"));
}

TEST_F(InstallLogTest, LogInAFolderOutsideTheAnsiCodePageIsKept) {
    // The ANSI conversion applies to the text of the entries; the log's own path keeps its Unicode
    // characters.
    TargetDir = folder_.File(L"\u0416 target");
    ASSERT_TRUE(CreateDirectoryW(TargetDir.c_str(), nullptr));
    CGlobalUtils::WriteInstallLog(L"kept");
    EXPECT_EQ(ReadBytes(TargetDir + L"\\install.log"), "\r\r\nkept");
}
}  // namespace
