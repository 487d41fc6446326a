// Removing real folders: read-only and hidden entries, files in use, empty-only folders, links.
#include "framework/UniqueResource.h"
#include "uninstaller/TreeRemover.h"
#include "UninstallerTestSupport.h"

#include <gtest/gtest.h>
#include <winioctl.h>

#include <memory>

namespace {
// The constructor only works out root_ and creates nothing there, so a test can choose between
// MakeTree and putting a file in that place. Whatever a test puts beside root_ lies in folder_ as
// well.
class TreeRemoverTest : public ::testing::Test {
protected:
    TreeRemoverTest() : folder_(L"tree") { root_ = folder_.File(L"Tolvera"); }
    // Folders are made from the top down because CreateDirectoryW makes one level at a time.
    void MakeTree() const {
        CreateDirectoryW(root_.c_str(), nullptr);
        CreateDirectoryW((root_ + L"\\Help").c_str(), nullptr);
        CreateDirectoryW((root_ + L"\\Help\\Deep").c_str(), nullptr);
        WriteBytes(root_ + L"\\tolv.exe", "program");
        WriteBytes(root_ + L"\\Help\\Deep\\page.txt", "page");
        WriteBytes(root_ + L"\\readonly.dat", "data");
        WriteBytes(root_ + L"\\hidden.dat", "data");
        // Attributes are set after the contents are written, as a read-only file could not be
        // opened for writing. DeleteFileW refuses a read-only file, so the remover has to deal
        // with the attribute first.
        SetFileAttributesW((root_ + L"\\readonly.dat").c_str(), FILE_ATTRIBUTE_READONLY);
        SetFileAttributesW((root_ + L"\\hidden.dat").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        SetFileAttributesW((root_ + L"\\Help").c_str(), FILE_ATTRIBUTE_READONLY);
    }
    TempFolder folder_;
    std::wstring root_;
};

TEST_F(TreeRemoverTest, RemovesTheWholeTreeWithReadOnlyAndHiddenEntries) {
    MakeTree();
    EXPECT_EQ(TreeRemover::RemoveTree(root_), RemovalOutcome::Removed);
    EXPECT_FALSE(PathExists(root_));
    EXPECT_EQ(TreeRemover::RemoveTree(root_), RemovalOutcome::AlreadyGone);
}

TEST_F(TreeRemoverTest, AFileIsNeverTakenForTheFolder) {
    WriteBytes(root_, "a file where the folder should be");
    // Failed and not AlreadyGone: something does exist at the path, and it must still be there
    // afterwards.
    EXPECT_EQ(TreeRemover::RemoveTree(root_), RemovalOutcome::Failed);
    EXPECT_TRUE(PathExists(root_));
}

TEST_F(TreeRemoverTest, CreatedFoldersGoOnlyWhenEmpty) {
    MakeTree();
    // The full tree must come through untouched, hence the check on a file in it.
    EXPECT_EQ(TreeRemover::RemoveEmptyFolder(root_), RemovalOutcome::LeftNotEmpty);
    EXPECT_TRUE(PathExists(root_ + L"\\tolv.exe"));
    // A file given in place of a folder is left as well, with the same outcome as a folder that is
    // not empty.
    EXPECT_EQ(TreeRemover::RemoveEmptyFolder(root_ + L"\\tolv.exe"), RemovalOutcome::LeftNotEmpty);
    EXPECT_TRUE(PathExists(root_ + L"\\tolv.exe"));
    const std::wstring empty = folder_.File(L"Empty");
    CreateDirectoryW(empty.c_str(), nullptr);
    // An empty folder must go even when it is marked read-only.
    SetFileAttributesW(empty.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(TreeRemover::RemoveEmptyFolder(empty), RemovalOutcome::Removed);
    EXPECT_FALSE(PathExists(empty));
    EXPECT_EQ(TreeRemover::RemoveEmptyFolder(empty), RemovalOutcome::AlreadyGone);
}

// Schedules removals at the next restart: the machine's list is shared.
TEST_F(TreeRemoverTest, AFileInUseIsScheduledForTheNextRestartWithItsFolder) {
    MakeTree();
    {
        // Keeps the file in use until the block ends, so the removal and the checks on its result
        // have to happen inside.
        HeldFile held(root_ + L"\\tolv.exe");
        ASSERT_TRUE(held.IsHeld());
        // One held file does not stop the rest: Help and readonly.dat go at once, and only
        // tolv.exe and the folder that holds it wait for the restart.
        EXPECT_EQ(TreeRemover::RemoveTree(root_), RemovalOutcome::Scheduled);
        EXPECT_TRUE(PathExists(root_ + L"\\tolv.exe"));
        EXPECT_FALSE(PathExists(root_ + L"\\Help"));
        EXPECT_FALSE(PathExists(root_ + L"\\readonly.dat"));
        EXPECT_TRUE(PendingRemovals::Contains(root_ + L"\\tolv.exe"));
        // The folder cannot go before its last file, so it has to be on the list too.
        EXPECT_TRUE(PendingRemovals::Contains(root_));
    }
    // Takes the test's paths off the machine's list again, so that the next restart does not act
    // on them.
    PendingRemovals::ForgetBelow(folder_.Path());
    EXPECT_FALSE(PendingRemovals::Contains(root_ + L"\\tolv.exe"));
}

// Makes a junction at link pointing to target; false where the system makes none (Wine).
bool MakeJunction(const std::wstring& link, const std::wstring& target) {
    // A junction is a reparse point set on an existing empty folder, so the folder comes first.
    CreateDirectoryW(link.c_str(), nullptr);
    UniqueFileHandle handle(CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle.IsValid()) return false;
    // The substitute name is the one the system follows and must be a native path, hence the
    // prefix; the plain target is stored as the name to display.
    const std::wstring substitute = L"\\??\\" + target;
    // Eight bytes of header, eight for the offsets and lengths of the two names, then both names
    // with their terminating nulls. For the target C:\T the substitute has 8 characters, so the
    // size is 16 + (8 + 4 + 2) * 2 = 44 bytes.
    std::vector<BYTE> buffer(8 + 8 + (substitute.size() + target.size() + 2) * sizeof(wchar_t));
    auto* header = reinterpret_cast<DWORD*>(buffer.data());
    auto* words = reinterpret_cast<WORD*>(buffer.data());
    header[0] = IO_REPARSE_TAG_MOUNT_POINT;
    // The length leaves out the eight-byte header: 36 of the 44 bytes in that example.
    words[2] = static_cast<WORD>(buffer.size() - 8);
    words[4] = 0;
    words[5] = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
    // The display name starts behind the substitute's null: 16 bytes of text plus 2 give offset
    // 18. The stored lengths do not count the nulls.
    words[6] = static_cast<WORD>(words[5] + sizeof(wchar_t));
    words[7] = static_cast<WORD>(target.size() * sizeof(wchar_t));
    // Only the characters are copied; the vector starts out zeroed, which supplies both nulls.
    memcpy(buffer.data() + 16, substitute.c_str(), words[5]);
    memcpy(buffer.data() + 16 + words[6], target.c_str(), words[7]);
    DWORD returned = 0;
    if (DeviceIoControl(handle.Get(), FSCTL_SET_REPARSE_POINT, buffer.data(), static_cast<DWORD>(buffer.size()), nullptr, 0,
                        &returned, nullptr))
        return true;
    // The handle shares nothing, so the folder cannot be removed while it is open. Removing it
    // frees the name for the host link the caller tries next.
    handle.Reset();
    RemoveDirectoryW(link.c_str());
    return false;
}

// Links inside the product folder (a junction where the system makes them, else links made on
// the host with ln -s: to a folder, to an empty folder, to a file): what they point to stays.
// A link goes with the folder where the system removes a link as itself; under Wine deleting
// it would delete its target, so it stays, and so does the folder holding it.
TEST_F(TreeRemoverTest, ALinkIsRemovedWithoutTouchingItsTarget) {
    MakeTree();
    const std::wstring outside = folder_.File(L"Outside");
    const std::wstring empty = folder_.File(L"Empty Outside");
    const std::wstring file = folder_.File(L"outside.txt");
    CreateDirectoryW(outside.c_str(), nullptr);
    CreateDirectoryW(empty.c_str(), nullptr);
    WriteBytes(outside + L"\\keep.txt", "not the product's");
    WriteBytes(file, "not the product's either");
    // Owns the host links until the test ends. It stays empty when the junction was made, and the
    // checks at the end use that to tell the two cases apart.
    std::vector<std::unique_ptr<HostLink>> hostLinks;
    if (!MakeJunction(root_ + L"\\Link", outside)) {
        for (const auto& link : {std::make_pair(outside, L"Link"), std::make_pair(empty, L"Empty Link"),
                                 std::make_pair(file, L"link.txt")}) {
            hostLinks.emplace_back(new HostLink(link.first, root_ + L"\\" + link.second));
            if (!hostLinks.back()->IsMade()) GTEST_SKIP() << "this system makes neither junctions nor host links";
        }
    }
    // Shows that the link really leads to the outside folder; otherwise the surviving targets
    // would prove nothing.
    ASSERT_TRUE(PathExists(root_ + L"\\Link\\keep.txt"));
    // The outcome is kept for later because what it must be depends on the kind of link, while the
    // targets must survive in both cases.
    const RemovalOutcome outcome = TreeRemover::RemoveTree(root_);
    EXPECT_TRUE(PathExists(outside + L"\\keep.txt"));
    EXPECT_TRUE(PathExists(empty));
    EXPECT_EQ(ReadBytes(file), "not the product's either");
    EXPECT_FALSE(PathExists(root_ + L"\\tolv.exe"));
    EXPECT_FALSE(PathExists(root_ + L"\\Help"));
    if (hostLinks.empty()) {
        EXPECT_EQ(outcome, RemovalOutcome::Removed);
        EXPECT_FALSE(PathExists(root_));
    } else {
        // The product's own files are gone but the links hold the folder in place, so the outcome
        // is neither Removed nor Failed.
        EXPECT_EQ(outcome, RemovalOutcome::LeftChanged);
        EXPECT_EQ(FolderContent(root_).size(), 3u + 1u) << "the three links are left, one of them listing keep.txt";
    }
}
}  // namespace
