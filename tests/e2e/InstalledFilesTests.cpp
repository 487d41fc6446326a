// What a removal takes: exactly what the installations wrote (install.manifest), never what the
// user made or changed afterwards, never what a link leads to, and nothing at all when the
// files it decides by were changed since the installation. Quiet installs and removals through
// the real Setup.exe and TUninstall.exe.
#include "SampleMediumTest.h"
#include "texts/ExitCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {
const std::wstring kVictim = L"C:\\Victim Of Tolvera";

class InstalledFilesTest : public SampleMediumTest {
protected:
    InstalledFilesTest() : SampleMediumTest(L"installed") {
        uninstallerLog_ = TemporaryFolder() + L"TUninstall.log";
        DeleteFileW(uninstallerLog_.c_str());
        RemoveTree(kVictim);
    }
    ~InstalledFilesTest() override { RemoveTree(kVictim); }

    DWORD QuietInstall() { return RunSetup(L"quiet=1 TARGETDIR=\"" + target_ + L"\""); }
    DWORD QuietUninstall() {
        DeleteFileW(uninstallerLog_.c_str());
        return RunSetup(L"Uninstall=1 TARGETDIR=\"" + target_ + L"\"");
    }
    std::string UninstallerLog() const { return ReadBytes(uninstallerLog_); }

    void Put(const std::vector<std::pair<std::wstring, std::string>>& files) const {
        for (const auto& file : files) {
            const std::wstring path = target_ + L"\\" + file.first;
            const size_t slash = path.rfind(L'\\');
            CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
            ASSERT_TRUE(WriteBytes(path, file.second)) << ToUtf8(path);
        }
    }
    // The folder holds exactly these files (and the folders on their way) with these contents.
    void ExpectOnly(const std::vector<std::pair<std::wstring, std::string>>& files, const char* what) const {
        std::vector<std::wstring> expected;
        for (const auto& file : files) {
            EXPECT_EQ(ReadBytes(target_ + L"\\" + file.first), file.second) << what << ": " << ToUtf8(file.first);
            for (size_t slash = file.first.find(L'\\'); slash != std::wstring::npos; slash = file.first.find(L'\\', slash + 1))
                expected.push_back(file.first.substr(0, slash));
            expected.push_back(file.first);
        }
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        EXPECT_EQ(FolderContent(target_), expected) << what << "\n" << UninstallerLog();
    }

    std::wstring uninstallerLog_;
};

// Files the user makes after the installation, and the user's own files, stay; everything the
// installation wrote goes, and a file of the user's that the setup's copy would replace is
// kept beside it and put back.
TEST_F(InstalledFilesTest, WhatTheUserMadeOrHadStaysAndTheProductGoes) {
    using Files = std::vector<std::pair<std::wstring, std::string>>;
    struct Case {
        const char* what;
        Files before;   // in the folder before the first installation (none: a new folder)
        Files between;  // made between the first installation and installing again (none: once)
        Files after;    // made after the last installation
    } cases[] = {
        {"new folder", {}, {}, {{L"MyDrawing.dwg", "drawing"}, {L"Projects\\p1.dwg", "project"}}},
        {"existing folder with a subfolder of the user's",
         {{L"old.dwg", "old"}, {L"sub\\old2.dwg", "old too"}, {L"Setup.ini", "the user's own settings"}},
         {},
         {{L"new.dwg", "new"}, {L"sub\\new2.dwg", "new too"}}},
        {"between two installations", {}, {{L"between.dwg", "made between"}}, {}},
    };
    for (const Case& test : cases) {
        RemoveTree(target_);
        if (!test.before.empty()) Put(test.before);
        ASSERT_EQ(QuietInstall(), 0u) << test.what << "\n" << DiagnosticLog();
        ASSERT_TRUE(Exists(target_ + L"\\tolv.exe")) << test.what;
        ASSERT_TRUE(Exists(target_ + L"\\install.manifest")) << test.what;
        if (!test.between.empty()) {
            Put(test.between);
            ASSERT_EQ(QuietInstall(), 0u) << test.what << "\n" << DiagnosticLog();
        }
        Put(test.after);
        EXPECT_EQ(QuietUninstall(), 0u) << test.what << "\n" << DiagnosticLog() << UninstallerLog();
        Files kept = test.before;
        kept.insert(kept.end(), test.between.begin(), test.between.end());
        kept.insert(kept.end(), test.after.begin(), test.after.end());
        ExpectOnly(kept, test.what);
        EXPECT_NE(UninstallerLog().find("not on install.manifest, so not the installation's"), std::string::npos)
            << test.what << "\n" << UninstallerLog();
    }
}

// A failure after the setup's own files are in place rolls back by the manifest written then:
// the user's files stay and the user's Setup.ini, kept beside the setup's copy, is put back.
TEST_F(InstalledFilesTest, ARollBackAfterTheSetupsCopiesPutsTheUsersFileBack) {
    const std::vector<std::pair<std::wstring, std::string>> users = {{L"old.dwg", "old"},
                                                                     {L"Setup.ini", "the user's own settings"}};
    Put(users);
    SetEnvironmentVariableW(L"TOLV_STUB_EXIT_WRITEREGISTER", L"1603");
    const DWORD exitCode = QuietInstall();
    SetEnvironmentVariableW(L"TOLV_STUB_EXIT_WRITEREGISTER", nullptr);
    EXPECT_EQ(exitCode, DWORD{kExitFatalFailure}) << DiagnosticLog();
    EXPECT_NE(DiagnosticLog().find("quiet install stopped: WriteRegister.exe failed"), std::string::npos) << DiagnosticLog();
    EXPECT_NE(DiagnosticLog().find("is kept as \"Setup.ini.kept\""), std::string::npos) << DiagnosticLog();
    ExpectOnly(users, "rolled back");
}

// A file the installation wrote that was changed since, or replaced by a link, is left and
// listed: residue is better than a lost file.
TEST_F(InstalledFilesTest, AnInstalledFileChangedSinceIsLeftAndListed) {
    ASSERT_EQ(QuietInstall(), 0u) << DiagnosticLog();
    const std::wstring help = target_ + L"\\Help\\Tolvera.txt";
    ASSERT_TRUE(Exists(help));
    ASSERT_TRUE(WriteBytes(help, "the user's notes in the product's help"));
    EXPECT_EQ(QuietUninstall(), 0u) << UninstallerLog();
    EXPECT_EQ(ReadBytes(help), "the user's notes in the product's help");
    EXPECT_EQ(FolderContent(target_), (std::vector<std::wstring>{L"Help", L"Help\\Tolvera.txt"})) << UninstallerLog();
    EXPECT_NE(UninstallerLog().find("Tolvera.txt\": changed since the installation"), std::string::npos) << UninstallerLog();
}

// Links added after the installation (made on the host with ln -s, which under Wine look like
// what they point to) are not the installation's: nothing they point to is touched.
TEST_F(InstalledFilesTest, LinksAddedAfterTheInstallationAreNeverFollowed) {
    ASSERT_TRUE(CreateDirectoryW(kVictim.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((kVictim + L"\\folder").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((kVictim + L"\\empty").c_str(), nullptr));
    ASSERT_TRUE(WriteBytes(kVictim + L"\\win.ini", "[windows]"));
    ASSERT_TRUE(WriteBytes(kVictim + L"\\folder\\inside.txt", "inside"));
    ASSERT_TRUE(WriteBytes(kVictim + L"\\replaced.txt", "not the product's help"));
    ASSERT_EQ(QuietInstall(), 0u) << DiagnosticLog();
    // One link under a name of the manifest: the file the installation wrote is gone, a link is there.
    ASSERT_TRUE(DeleteFileW((target_ + L"\\Help\\Tolvera.txt").c_str()));
    std::vector<std::unique_ptr<HostLink>> links;
    for (const auto& link : {std::make_pair(kVictim + L"\\win.ini", L"win.ini"), std::make_pair(kVictim + L"\\folder", L"folder"),
                             std::make_pair(kVictim + L"\\empty", L"empty"),
                             std::make_pair(kVictim + L"\\replaced.txt", L"Help\\Tolvera.txt")}) {
        links.emplace_back(new HostLink(link.first, target_ + L"\\" + link.second));
        if (!links.back()->IsMade()) GTEST_SKIP() << "no links can be made on the host here";
    }
    EXPECT_EQ(QuietUninstall(), 0u) << UninstallerLog();
    EXPECT_EQ(ReadBytes(kVictim + L"\\win.ini"), "[windows]") << UninstallerLog();
    EXPECT_EQ(ReadBytes(kVictim + L"\\folder\\inside.txt"), "inside") << UninstallerLog();
    EXPECT_EQ(ReadBytes(kVictim + L"\\replaced.txt"), "not the product's help") << UninstallerLog();
    EXPECT_TRUE(Exists(kVictim + L"\\empty")) << UninstallerLog();
    EXPECT_FALSE(Exists(target_ + L"\\tolv.exe")) << UninstallerLog();
    EXPECT_NE(UninstallerLog().find("Tolvera.txt\": it is a link now"), std::string::npos) << UninstallerLog();
}

// A link put where the record is written first would have the setup write through it into
// what it points to: the installation stops instead, before anything runs.
TEST_F(InstalledFilesTest, ALinkWhereTheRecordIsWrittenStopsTheInstallation) {
    ASSERT_TRUE(CreateDirectoryW(kVictim.c_str(), nullptr));
    ASSERT_TRUE(WriteBytes(kVictim + L"\\system.ini", "[drivers]"));
    Put({{L"old.dwg", "old"}});
    HostLink link(kVictim + L"\\system.ini", target_ + L"\\install.record.new");
    if (!link.IsMade()) GTEST_SKIP() << "no links can be made on the host here";
    EXPECT_EQ(QuietInstall(), DWORD{kExitFatalFailure}) << DiagnosticLog();
    EXPECT_EQ(ReadBytes(kVictim + L"\\system.ini"), "[drivers]");
    EXPECT_EQ(journal_.IndexOf(L"tolv_global.exe"), -1) << "a sub-installer ran";
    EXPECT_EQ(ReadBytes(target_ + L"\\old.dwg"), "old");
}

// Whoever may write the installed folder may write install.log and the two lists; the digests
// in the setup key refuse the removal then, before anything is touched.
TEST_F(InstalledFilesTest, ChangedRecordsOrLogRemoveNothing) {
    struct Case {
        const char* what;
        const wchar_t* file;
        std::string (*change)(const std::string& bytes);
        const char* said;
    } cases[] = {
        {"install.log naming another folder", L"install.log",
         [](const std::string& bytes) {
             return bytes + "\r\r\nCreateDirectory: \"C:\\Victim Of Tolvera\" created\r\r\nFile: wrote 1 to \"C:\\Victim Of Tolvera\\x\"";
         },
         "it is another installation's log"},
        {"install.log with a created folder added", L"install.log",
         [](const std::string& bytes) { return bytes + "\r\r\nCreateDirectory: \"C:\\Victim Of Tolvera\" created"; },
         "install.log was changed since the installation"},
        {"install.record flag flipped", L"install.record",
         [](const std::string& bytes) {
             std::string changed = bytes;
             changed.replace(changed.find("existed=0"), 9, "existed=1");
             return changed;
         },
         "install.record was changed since the installation"},
        {"install.manifest with an entry added", L"install.manifest",
         [](const std::string& bytes) { return bytes.substr(0, bytes.rfind("entries=")) + "file=1 1 x\r\nentries=999\r\n"; },
         "install.manifest was changed since the installation"},
        {"install.manifest removed", L"install.manifest", nullptr, "install.manifest was removed"},
    };
    for (const Case& test : cases) {
        ASSERT_EQ(QuietInstall(), 0u) << test.what << "\n" << DiagnosticLog();
        RemoveTree(kVictim);
        ASSERT_TRUE(CreateDirectoryW(kVictim.c_str(), nullptr));
        ASSERT_TRUE(WriteBytes(kVictim + L"\\x", "the victim's"));
        const std::wstring path = target_ + L"\\" + test.file;
        if (test.change)
            ASSERT_TRUE(WriteBytes(path, test.change(ReadBytes(path)))) << test.what;
        else
            ASSERT_TRUE(DeleteFileW(path.c_str())) << test.what;
        EXPECT_EQ(QuietUninstall(), DWORD{kExitFatalFailure}) << test.what << "\n" << DiagnosticLog();
        EXPECT_EQ(ReadBytes(kVictim + L"\\x"), "the victim's") << test.what;
        EXPECT_TRUE(Exists(target_ + L"\\tolv.exe")) << test.what << "\n" << UninstallerLog();
        EXPECT_TRUE(Exists(target_ + L"\\Setup.exe")) << test.what;
        EXPECT_NE(UninstallerLog().find(test.said), std::string::npos) << test.what << "\n" << UninstallerLog();
        RemoveSampleProduct(target_);
    }
}
}  // namespace
