// The record of what the destination held, written by the engine and read by the uninstaller,
// and the real TUninstall.exe removing only what an installation added to a folder.
#include "config/SetupConfig.h"
#include "engine/DestinationRecord.h"
#include "framework/Sha256.h"
#include "uninstaller/InstalledFolderRecord.h"
#include "uninstaller/LoggedPathResolver.h"
#include "UninstallerTestSupport.h"
#include "texts/ExitCodes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Follows a destination record from the engine that writes it to the uninstaller that obeys it.
// The first tests point TargetDir at a scratch folder, call RecordAndCreateDestination and check
// the bytes of install.record and install.log. The next ones hand good, damaged and altered
// records to InstalledFolderRecord, and logged paths to LoggedPathResolver. The last group runs a
// copy of the uninstaller on a folder holding user and product files. There the order matters:
// user files, record, product files, log, run. TargetDir is shared by the tests that record, so
// both fixtures clear it at their end.
class DestinationRecordTest : public ::testing::Test {
protected:
    DestinationRecordTest() : scratch_(L"record") {}
    // TargetDir outlives the fixture. This body runs before scratch_ is destroyed, so TargetDir no
    // longer names the folder when that folder is removed.
    ~DestinationRecordTest() override { TargetDir.clear(); }

    // A folder with the user's files at two depths.
    std::wstring SharedFolder() {
        // Gives three entries: keep.txt (4 bytes), notes, and notes\keep2.txt (8 bytes). The tests
        // below count on these numbers. CreateDirectoryW makes one level at a time, so the parent
        // comes first.
        const std::wstring folder = scratch_.File(L"Shared Work");
        CreateDirectoryW(folder.c_str(), nullptr);
        CreateDirectoryW((folder + L"\\notes").c_str(), nullptr);
        WriteBytes(folder + L"\\keep.txt", "mine");
        WriteBytes(folder + L"\\notes\\keep2.txt", "mine too");
        return folder;
    }

    TempFolder scratch_;
};

TEST_F(DestinationRecordTest, AnExistingFolderIsRecordedOnceWithEverythingItHeld) {
    TargetDir = SharedFolder();
    ASSERT_TRUE(DestinationRecord::RecordAndCreateDestination());
    const std::string bytes = ReadBytes(TargetDir + L"\\install.record");
    // A find result of 0 means the record starts with these lines, not merely that it holds them.
    EXPECT_EQ(bytes.find("Tolvera destination record 2\r\npath=" + ToUtf8(TargetDir) + "\r\nexisted=1\r\n"), 0u) << bytes;
    // The last 11 bytes are "entries=3" (9) and its line end (2). The three are keep.txt, notes
    // and notes\keep2.txt; the record and the log written by the same call are not counted.
    EXPECT_EQ(bytes.substr(bytes.size() - 11), "entries=3\r\n") << bytes;
    // The 8 is the size of keep2.txt. Its time differs from run to run, so the search stops before
    // it.
    EXPECT_NE(bytes.find("\r\nfile=8 "), std::string::npos) << "files carry their size and time\n" << bytes;
    EXPECT_EQ(ReadBytes(TargetDir + L"\\install.log"), "") << "nothing was created, but the log is there";

    InstalledFolderRecord record = InstalledFolderRecord::Parse(bytes, TargetDir);
    ASSERT_EQ(record.GetState(), InstalledFolderRecord::State::Read) << ToUtf8(record.Detail());
    EXPECT_TRUE(record.Existed());
    EXPECT_EQ(record.EntryCount(), 3u);
    InstalledFolderRecord::EntryKind kind;
    // The name was written as notes\keep2.txt; asking in another case must still find it, as
    // Windows file names ignore case.
    ASSERT_TRUE(record.Holds(L"NOTES\\Keep2.TXT", kind));
    EXPECT_EQ(kind, InstalledFolderRecord::EntryKind::File);
    ASSERT_TRUE(record.Holds(L"notes", kind));
    EXPECT_EQ(kind, InstalledFolderRecord::EntryKind::Folder);
    // The log was made while recording, so it must not pass for something the user had there.
    EXPECT_FALSE(record.Holds(L"install.log", kind));

    // Installing again keeps the first record.
    WriteBytes(TargetDir + L"\\tolv.exe", "the product");
    // A record taken now would list tolv.exe among the things held before, and the uninstaller
    // would then leave it behind as the user's.
    ASSERT_TRUE(DestinationRecord::RecordAndCreateDestination());
    EXPECT_EQ(ReadBytes(TargetDir + L"\\install.record"), bytes);
}

TEST_F(DestinationRecordTest, AMissingDestinationIsMadeTopDownAndEveryFolderLogged) {
    // Three levels are missing, and the top one has characters that many ANSI code pages lack, so
    // the expected log text has to go through AsLogged.
    const std::wstring top = scratch_.File(L"New \u5236\u56FE");
    TargetDir = top + L"\\Deeper\\Tolvera";
    ASSERT_TRUE(DestinationRecord::RecordAndCreateDestination());
    std::string expected;
    // Each folder gives two entries, the attempt and then "created", and each entry begins with
    // its line break instead of ending with one. Three folders make six entries, outermost first,
    // because a folder can't be made before its parent.
    for (const std::wstring& folder : {top, top + L"\\Deeper", TargetDir}) {
        const std::string logged = ToUtf8(AsLogged(folder));
        expected += "\r\r\nCreateDirectory: \"" + logged + "\" (0)\r\r\nCreateDirectory: \"" + logged + "\" created";
    }
    EXPECT_EQ(ReadBytes(TargetDir + L"\\install.log"), expected);
    // existed=0 tells the uninstaller that the folder itself came with the installation; there was
    // nothing in it to list, so the count is 0.
    EXPECT_EQ(ReadBytes(TargetDir + L"\\install.record"),
              "Tolvera destination record 2\r\npath=" + ToUtf8(TargetDir) + "\r\nexisted=0\r\nentries=0\r\n");
}

TEST_F(DestinationRecordTest, AFolderInstalledIntoWithoutRecordGetsNone) {
    TargetDir = SharedFolder();
    // The log names a different folder, C:\x, yet its presence is enough to hold back the record.
    // The call still succeeds, so such an installation goes on without one.
    WriteBytes(TargetDir + L"\\install.log", "\r\r\nCreateDirectory: \"C:\\x\" created");
    ASSERT_TRUE(DestinationRecord::RecordAndCreateDestination());
    EXPECT_FALSE(PathExists(TargetDir + L"\\install.record")) << "it would make the product's files the user's";
}

TEST_F(DestinationRecordTest, ADestinationThatCannotBeMadeFailsAndMakesNothing) {
    // A file already has the parent's name, so neither that folder nor Tolvera below it can be
    // made.
    WriteBytes(scratch_.File(L"Blocked"), "a file where a folder should be");
    TargetDir = scratch_.File(L"Blocked\\Tolvera");
    EXPECT_FALSE(DestinationRecord::RecordAndCreateDestination());
    EXPECT_EQ(FolderContent(scratch_.Path()), (std::vector<std::wstring>{L"Blocked"}));
}

TEST(InstalledFolderRecordTest, ARecordOfAnotherFolderOrFormOrCutShortIsNotUsed) {
    const std::wstring folder = L"C:\\Shared Work";
    const std::string head = "Tolvera destination record 2\r\npath=C:\\Shared Work\r\nexisted=1\r\n";
    // A valid record with two entries, a folder and a file given as size, time and relative path.
    // Several cases below are cut from it.
    const std::string whole = head + "folder=notes\r\nfile=4 100 notes\\a.txt\r\nentries=2\r\n";
    // "Cut mid-name" ends at notes\a. and has no count line. "Entries removed" lists one entry but
    // claims two. A count without its line end is refused as well, because "entries=2" could be
    // the start of a longer number such as 25.
    const std::pair<const char*, std::string> cases[] = {
        {"another first line", "Some other file\r\npath=C:\\Shared Work\r\nexisted=1\r\nentries=0\r\n"},
        {"the first form, without a count", "Tolvera destination record 1\r\npath=C:\\Shared Work\r\nexisted=1\r\n"},
        {"another folder's record", "Tolvera destination record 2\r\npath=C:\\Elsewhere\r\nexisted=0\r\nentries=0\r\n"},
        {"no state", "Tolvera destination record 2\r\npath=C:\\Shared Work\r\nentries=0\r\n"},
        {"a path that leads out", head + "file=1 1 ..\\outside.txt\r\nentries=1\r\n"},
        {"an absolute path", head + "file=1 1 C:\\outside.txt\r\nentries=1\r\n"},
        {"an unknown kind", head + "device=nul\r\nentries=1\r\n"},
        {"a file without size and time", head + "file=notes\\a.txt\r\nentries=1\r\n"},
        {"cut at a line end", whole.substr(0, whole.find("entries="))},
        {"cut mid-name", whole.substr(0, whole.find("a.txt") + 2)},
        {"header only", head},
        {"entries removed", head + "folder=notes\r\nentries=2\r\n"},
        {"count line without its line end", whole.substr(0, whole.size() - 2)},
    };
    for (const auto& test : cases)
        EXPECT_EQ(InstalledFolderRecord::Parse(test.second, folder).GetState(), InstalledFolderRecord::State::Unusable)
            << test.first;
    // The uncut text must be accepted; otherwise the cases above could be failing for a reason
    // they share and would prove nothing.
    EXPECT_EQ(InstalledFolderRecord::Parse(whole, folder).GetState(), InstalledFolderRecord::State::Read);
}

// The setup key's digest makes a record that was changed or removed since unusable for good.
TEST(InstalledFolderRecordTest, ARecordThatDiffersFromItsDigestIsChanged) {
    TempFolder scratch(L"digest");
    const std::string whole = "Tolvera destination record 2\r\npath=" + ToUtf8(scratch.Path()) + "\r\nexisted=1\r\nentries=0\r\n";
    const std::wstring digest = Sha256::OfBytes(whole);
    // SHA-256 gives 32 bytes, written as 64 hexadecimal digits.
    ASSERT_EQ(digest.size(), 64u);
    const std::wstring record = scratch.File(L"install.record");
    struct Case {
        const char* what;
        const char* bytes;  // nullptr: no record at all
        std::wstring stored;
        InstalledFolderRecord::State expected;
    } cases[] = {
        {"as written", whole.c_str(), digest, InstalledFolderRecord::State::Read},
        {"existed=1 changed to existed=0", nullptr, digest, InstalledFolderRecord::State::Changed},
        {"removed", nullptr, digest, InstalledFolderRecord::State::Changed},
        {"no digest kept, no record", nullptr, L"", InstalledFolderRecord::State::Missing},
    };
    // The changed text has the form the engine writes for a folder it made itself, so its form
    // gives nothing away and the digest has to. The string must live as long as cases[1] points
    // into it.
    std::string flipped = whole;
    flipped.replace(flipped.find("existed=1"), 9, "existed=0");
    cases[1].bytes = flipped.c_str();
    for (const Case& test : cases) {
        // The file of the case before is still there; without this, "removed" would read that one.
        DeleteFileW(record.c_str());
        if (test.bytes) {
            ASSERT_TRUE(WriteBytes(record, test.bytes));
        }
        // A missing record counts as Changed when a digest was kept, and as Missing when none was:
        // the digest proves that there once was a record.
        EXPECT_EQ(InstalledFolderRecord::Read(scratch.Path(), test.stored).GetState(), test.expected) << test.what;
    }
    // The digest is SHA-256 itself: the empty input's is the standard one.
    EXPECT_EQ(Sha256::OfBytes(""), L"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// install.log writes a name outside the ANSI code page as '?'s; "." and ".." fit those too.
TEST(LoggedPathPatternTest, QuestionMarksNeverStandForTheDotEntries) {
    TempFolder scratch(L"dots");
    const std::wstring parent = scratch.File(L"\u8F6F\u4EF6");
    const std::wstring child = parent + L"\\\u5236\u56FE";
    ASSERT_TRUE(CreateDirectoryW(parent.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(child.c_str(), nullptr));
    ResolvedPath resolved = LoggedPathResolver::Resolve(scratch.Path() + L"\\??\\??");
    EXPECT_EQ(resolved.state, ResolvedPath::State::Found) << ToUtf8(resolved.detail);
    EXPECT_EQ(resolved.path, child);
    EXPECT_TRUE(LoggedPathResolver::PathMatchesPattern(child, scratch.Path() + L"\\??\\??"));
    EXPECT_FALSE(LoggedPathResolver::PathMatchesPattern(parent, scratch.Path() + L"\\??\\??"));
    EXPECT_FALSE(LoggedPathResolver::PathMatchesPattern(child, scratch.Path() + L"\\??\\???"));
}

// The real uninstaller on a folder as an installation left it.
class SharedFolderRemovalTest : public ::testing::Test {
protected:
    SharedFolderRemovalTest() : run_(L"shared"), scratch_(L"shared-scratch") {
        const std::wstring library = scratch_.File(L"IntallerRes.dll");
        // The process id in both names keeps test programs that run at the same time from touching
        // each other's registry keys.
        const std::wstring id = std::to_wstring(GetCurrentProcessId());
        keyName_ = L"TolvSharedKey" + id;
        company_ = L"HollenbyShared" + id;
        // EXPECT is used because GoogleTest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(MakeResourceLibrary(library, {{1996, keyName_}}));
        run_.UseLibrary(library);
        folder_ = scratch_.File(L"Shared Work");
    }
    ~SharedFolderRemovalTest() override {
        TargetDir.clear();
        // Also clears the key when an ASSERT left the test before its own cleanup. If the key was
        // never written the call fails, which does no harm.
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, (L"SOFTWARE\\" + company_).c_str());
    }
    // The setup key of the test's own name, with the digest of the record as it was written.
    void KeepRecordDigest(const std::string& record) const {
        // Pass the record as the engine wrote it, before a test alters it; the digest of altered
        // bytes would match the altered file.
        const std::wstring key = L"SOFTWARE\\" + company_ + L"\\" + keyName_ + L"\\" + keyName_ + L"_Setup";
        EXPECT_TRUE(WriteRegistryString(key, L"path", folder_));
        EXPECT_TRUE(WriteRegistryString(key, L"RecordDigest", Sha256::OfBytes(record)));
    }

    void PutUserFiles() {
        CreateDirectoryW(folder_.c_str(), nullptr);
        CreateDirectoryW((folder_ + L"\\notes").c_str(), nullptr);
        WriteBytes(folder_ + L"\\keep.txt", "mine");
        WriteBytes(folder_ + L"\\notes\\keep2.txt", "mine too");
    }
    // What the product's installers put there, some of it beside the user's files.
    void PutProductFiles() {
        // Call this after the record is taken, or these files would be recorded as the user's.
        // notes\added.txt lies in the user's own folder on purpose.
        CreateDirectoryW((folder_ + L"\\Help").c_str(), nullptr);
        for (const wchar_t* file : {L"tolv.exe", L"Setup.ini", L"TUninstall", L"Help\\Tolvera.txt", L"notes\\added.txt"})
            WriteBytes(folder_ + L"\\" + file, "the product's");
    }
    // install.log beside the uninstaller names the folder by its uninstaller copy.
    void WriteLog(bool createdTheFolder) {
        std::vector<std::wstring> entries;
        // These two entries are the log's evidence that the setup program made the folder. Without
        // them the log names just the uninstaller copy inside it.
        if (createdTheFolder) {
            entries.push_back(L"CreateDirectory: \"" + folder_ + L"\" (0)");
            entries.push_back(L"CreateDirectory: \"" + folder_ + L"\" created");
        }
        entries.push_back(L"File: wrote 341000 to \"" + folder_ + L"\\TUninstall\"");
        run_.WriteLog(entries);
        // FALSE lets the copy replace the install.log that RecordAndCreateDestination has already
        // put in the folder.
        CopyFileW(run_.File(L"install.log").c_str(), (folder_ + L"\\install.log").c_str(), FALSE);
    }

    UninstallerCopy run_;
    TempFolder scratch_;
    std::wstring folder_;
    std::wstring keyName_;
    std::wstring company_;
};

// A record that is not whole, or that was changed while the setup key keeps its digest, never
// makes the user's files the installation's: cut short it is not used (only the product's own
// files go), changed it refuses the removal.
TEST_F(SharedFolderRemovalTest, ARecordCutShortOrChangedKeepsTheUsersFiles) {
    // The first three edits lose the count line: "cut mid-name" stops at "kee", and "header only"
    // keeps 11 bytes from existed=1, the text and its line end. The last swaps 9 characters for
    // existed=0, which leaves the record whole but claims the folder for the installation. There
    // the kept digest must stop the run with kExitFatalFailure; the others end with 0.
    struct Case {
        const char* what;
        std::string (*change)(const std::string& record);
        bool digestKept;
        DWORD exitCode;
    } cases[] = {
        {"cut at a line end", [](const std::string& r) { return r.substr(0, r.rfind("entries=")); }, false, 0},
        {"cut mid-name", [](const std::string& r) { return r.substr(0, r.find("keep2.txt") + 3); }, false, 0},
        {"header only", [](const std::string& r) { return r.substr(0, r.find("existed=1") + 11); }, false, 0},
        {"flag flipped", [](const std::string& r) { return r.substr(0, r.find("existed=")) + "existed=0" + r.substr(r.find("existed=") + 9); },
         true, kExitFatalFailure},
    };
    for (const Case& test : cases) {
        PutUserFiles();
        TargetDir = folder_;
        ASSERT_TRUE(DestinationRecord::RecordAndCreateDestination()) << test.what;
        const std::string record = ReadBytes(folder_ + L"\\install.record");
        // The digest comes from the bytes read before the next line overwrites the file.
        if (test.digestKept) KeepRecordDigest(record);
        ASSERT_TRUE(WriteBytes(folder_ + L"\\install.record", test.change(record))) << test.what;
        PutProductFiles();
        WriteLog(false);
        EXPECT_EQ(run_.RunQuietly(), test.exitCode) << test.what << "\n" << run_.Log();
        EXPECT_EQ(ReadBytes(folder_ + L"\\keep.txt"), "mine") << test.what << "\n" << run_.Log();
        EXPECT_EQ(ReadBytes(folder_ + L"\\notes\\keep2.txt"), "mine too") << test.what << "\n" << run_.Log();
        EXPECT_TRUE(run_.LogContains(test.digestKept ? "install.record was changed since the installation"
                                                     : "install.record is not used: the record is not whole"))
            << test.what << "\n" << run_.Log();
        // An install.log left in the folder would keep the next pass from getting a record, a
        // digest left in the registry would be applied to it, and old log lines could satisfy its
        // LogContains check.
        RemoveTree(folder_);
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, (L"SOFTWARE\\" + company_).c_str());
        DeleteFileW(run_.LogPath().c_str());
    }
}

TEST_F(SharedFolderRemovalTest, WithARecordOnlyWhatTheInstallationAddedGoes) {
    PutUserFiles();
    TargetDir = folder_;
    ASSERT_TRUE(DestinationRecord::RecordAndCreateDestination());
    PutProductFiles();
    // Neither this folder nor deep.txt is in the record, so both must go although notes, which
    // holds them, stays.
    CreateDirectoryW((folder_ + L"\\notes\\Added Folder").c_str(), nullptr);
    WriteBytes(folder_ + L"\\notes\\Added Folder\\deep.txt", "the product's");
    WriteLog(false);
    EXPECT_EQ(run_.RunQuietly(), 0u) << run_.Log();
    // The listing is complete, so it also shows that install.record, install.log and the product's
    // Help folder are gone.
    EXPECT_EQ(FolderContent(folder_), (std::vector<std::wstring>{L"keep.txt", L"notes", L"notes\\keep2.txt"})) << run_.Log();
    EXPECT_EQ(ReadBytes(folder_ + L"\\keep.txt"), "mine");
}

TEST_F(SharedFolderRemovalTest, ARecordOfAFolderTheInstallationMadeRemovesItWhole) {
    TargetDir = folder_;
    ASSERT_TRUE(DestinationRecord::RecordAndCreateDestination());
    PutProductFiles();
    // This name is not among the product's files. It goes all the same, because existed=0 gives
    // the whole folder to the installation.
    WriteBytes(folder_ + L"\\made later.txt", "in the product's folder");
    run_.WriteLog({L"File: wrote 341000 to \"" + folder_ + L"\\TUninstall\""});  // the CreateDirectory entries lost
    EXPECT_EQ(run_.RunQuietly(), 0u) << run_.Log();
    EXPECT_FALSE(PathExists(folder_)) << run_.Log();
}

TEST_F(SharedFolderRemovalTest, WithoutARecordTheLogDecidesBetweenTheWholeFolderAndTheProductsFiles) {
    const std::vector<std::wstring> users = {L"keep.txt", L"notes\\keep2.txt", L"Help\\mine.txt"};
    // In the second case Help\Tolvera.txt goes, but Help stays for mine.txt. notes\added.txt stays
    // too: with no record, nothing shows that it came with the product.
    struct Case {
        const char* what;
        bool createdTheFolder;
        std::vector<std::wstring> userFiles;
        std::vector<std::wstring> left;  // sorted
    } cases[] = {
        {"made by the setup program", true, users, {}},
        {"holding the user's files", false, users,
         {L"Help", L"Help\\mine.txt", L"keep.txt", L"notes", L"notes\\added.txt", L"notes\\keep2.txt"}},
        {"holding only the product's files", false, {}, {}},
    };
    for (const Case& test : cases) {
        // RecordAndCreateDestination is not called here, so the folder has no install.record.
        CreateDirectoryW(folder_.c_str(), nullptr);
        CreateDirectoryW((folder_ + L"\\notes").c_str(), nullptr);
        PutProductFiles();
        if (test.userFiles.empty()) {
            // notes\added.txt is no name of the product's: without the user's files it is not there.
            DeleteFileW((folder_ + L"\\notes\\added.txt").c_str());
            RemoveDirectoryW((folder_ + L"\\notes").c_str());
        }
        for (const std::wstring& file : test.userFiles) WriteBytes(folder_ + L"\\" + file, "the user's");
        WriteLog(test.createdTheFolder);
        EXPECT_EQ(run_.RunQuietly(), 0u) << test.what << "\n" << run_.Log();
        EXPECT_EQ(FolderContent(folder_), test.left) << test.what << "\n" << run_.Log();
        // An empty listing would look the same for an empty folder and a missing one; when nothing
        // is to be left, the folder itself must be gone.
        EXPECT_EQ(PathExists(folder_), !test.left.empty()) << test.what;
        if (!test.left.empty()) {
            EXPECT_TRUE(run_.LogContains("\\\\keep.txt\": not one of the product's files")) << test.what << "\n" << run_.Log();
            EXPECT_TRUE(run_.LogContains("is not empty: left")) << test.what << "\n" << run_.Log();
        }
        // The second case leaves files behind, and the third expects to start without them.
        RemoveTree(folder_);
        DeleteFileW(run_.LogPath().c_str());
    }
}
}  // namespace
