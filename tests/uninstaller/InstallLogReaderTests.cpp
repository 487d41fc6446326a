// install.log as the engine writes it, read back from real files.
#include "uninstaller/InstallLogReader.h"
#include "UninstallerTestSupport.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {
// The two places the reader is told shortcuts may lie in. They are compared as text, so the
// folders need not exist on the machine.
const wchar_t kDesktop[] = L"C:\\Shared\\Desktop";
const wchar_t kPrograms[] = L"C:\\Shared\\Start Menu\\Programs";
// One key directly below Uninstall, the only depth at which registry entries are accepted.
const std::wstring kUninstallKey = L"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tolvera2019_";

// Only the path after out: varies. Tests pass good and bad paths through this one form, so that a
// refusal comes from the path and not from the rest of the entry.
std::wstring Link(const std::wstring& file) {
    return L"CreateShortCut: out: \"" + file + L"\", in: \"C:\\Apps\\Tolvera\\tolv.exe \", icon: ,0, sw=0, hk=0";
}
std::wstring RegStr(const std::wstring& key, const std::wstring& name, const std::wstring& value) {
    return L"WriteRegStr: \"" + key + L"\" \"" + name + L"\"=\"" + value + L"\"";
}

// One reader serves a whole test: Parse is given all its input as bytes, and the two places are
// fixed when the reader is made. ParseEntries goes by way of a real file, while tests that need
// exact bytes call Parse directly.
class InstallLogReaderTest : public ::testing::Test {
protected:
    InstallLogReaderTest() : folder_(L"logreader"), reader_(SetupPlaces(kDesktop, kPrograms)) {}

    InstallLogContent ParseFile() const {
        std::string bytes;
        std::wstring error;
        // An ASSERT cannot be used in a function that returns a value, so a failed read is
        // reported here and the parsing still goes on.
        EXPECT_TRUE(InstallLogReader::ReadFile(folder_.File(L"install.log"), bytes, error)) << ToUtf8(error);
        return reader_.Parse(bytes);
    }
    InstallLogContent ParseEntries(const std::vector<std::wstring>& entries) const {
        // Tests call this in a loop with the same path; each call must read its own entries alone,
        // or the line numbers would be off.
        DeleteFileW(folder_.File(L"install.log").c_str());
        WriteEngineLog(folder_.Path(), entries);
        return ParseFile();
    }

    TempFolder folder_;
    InstallLogReader reader_;
};

TEST_F(InstallLogReaderTest, EngineEntriesAreReadWithTheirKindsPlacesAndLines) {
    const std::wstring target = L"C:\\Program Files (x86)\\Hollenby\\Tolvera2019";
    InstallLogContent log = ParseEntries({
        L"CreateDirectory: \"C:\\Program Files (x86)\\Common Files\\Hollenby\" (0)",
        L"CreateDirectory: \"C:\\Program Files (x86)\\Common Files\\Hollenby\" created",
        RegStr(kUninstallKey, L"DisplayName", L"Tolvera2019"),
        L"WriteRegDWORD: \"" + kUninstallKey + L"\" \"Version\"=\"56\"",
        Link(std::wstring(kDesktop) + L"\\Tolvera2019.lnk"),
        Link(std::wstring(kPrograms) + L"\\Hollenby\\Tolvera2019\\Uninstall Tolvera 2019.lnk"),
        L"File: overwriteflag=4, allowskipfilesflag=0, name=\"TUninstall\"",
        L"File: wrote 341000 to \"" + target + L"\\TUninstall\"",
    });
    ASSERT_TRUE(log.ours) << ToUtf8(log.refusal);
    struct Expected {
        LogEntryKind kind;
        std::wstring path;
        std::wstring valueName;
    };
    // HKEY_LOCAL_MACHINE has 18 characters and the backslash is the 19th, so the rest begins with
    // Software. The reader gives keys in that form, without the root.
    const std::wstring keyBelowMachine = kUninstallKey.substr(19);
    // Entries that only announce something, the folder line ending in (0) and the file line with
    // the flags, become notes. Text and number values share one kind. For an installed file the
    // path is the folder that holds it, so TUninstall is cut off.
    const Expected expected[] = {
        {LogEntryKind::FolderNote, L"C:\\Program Files (x86)\\Common Files\\Hollenby", L""},
        {LogEntryKind::CreatedFolder, L"C:\\Program Files (x86)\\Common Files\\Hollenby", L""},
        {LogEntryKind::RegistryValue, keyBelowMachine, L"DisplayName"},
        {LogEntryKind::RegistryValue, keyBelowMachine, L"Version"},
        {LogEntryKind::Shortcut, std::wstring(kDesktop) + L"\\Tolvera2019.lnk", L""},
        {LogEntryKind::Shortcut, std::wstring(kPrograms) + L"\\Hollenby\\Tolvera2019\\Uninstall Tolvera 2019.lnk", L""},
        {LogEntryKind::FileNote, L"", L""},
        {LogEntryKind::InstalledFile, target, L""},
    };
    // Stops the test when the counts differ, as the loop below would otherwise read past the end
    // of the table.
    ASSERT_EQ(log.entries.size(), std::size(expected));
    for (size_t i = 0; i < log.entries.size(); ++i) {
        EXPECT_EQ(log.entries[i].kind, expected[i].kind) << i;
        EXPECT_EQ(log.entries[i].path, expected[i].path) << i;
        EXPECT_EQ(log.entries[i].valueName, expected[i].valueName) << i;
        // Every entry follows CR CR LF: the file starts with an empty line.
        EXPECT_EQ(log.entries[i].line, static_cast<int>(i) + 2) << i;
    }
}

TEST_F(InstallLogReaderTest, EverySeparatorReadsTheSameEntries) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<int> lines;
    } cases[] = {
        {"CR CR LF", "\r\r\nCreateDirectory: \"C:\\a\" created\r\r\nFile: wrote 1 to \"C:\\a\\b\"", {2, 3}},
        {"CR LF", "CreateDirectory: \"C:\\a\" created\r\nFile: wrote 1 to \"C:\\a\\b\"\r\n", {1, 2}},
        {"LF with empty lines", "\n\nCreateDirectory: \"C:\\a\" created\n\n  \nFile: wrote 1 to \"C:\\a\\b\"\n\n", {3, 6}},
    };
    for (const Case& test : cases) {
        InstallLogContent log = reader_.Parse(test.bytes);
        ASSERT_TRUE(log.ours) << test.name << ": " << ToUtf8(log.refusal);
        ASSERT_EQ(log.entries.size(), 2u) << test.name;
        EXPECT_EQ(log.entries[0].kind, LogEntryKind::CreatedFolder) << test.name;
        EXPECT_EQ(log.entries[0].path, L"C:\\a") << test.name;
        EXPECT_EQ(log.entries[1].kind, LogEntryKind::InstalledFile) << test.name;
        EXPECT_EQ(log.entries[1].path, L"C:\\a") << test.name;
        EXPECT_EQ(log.entries[0].line, test.lines[0]) << test.name;
        EXPECT_EQ(log.entries[1].line, test.lines[1]) << test.name;
    }
    // An empty log is accepted and simply has no entries; it is not a foreign one.
    EXPECT_TRUE(reader_.Parse("").ours);
    EXPECT_TRUE(reader_.Parse("").entries.empty());
}

TEST_F(InstallLogReaderTest, AnEntryThatIsNotTheSetupProgramsMakesTheWholeLogForeign) {
    // Without a closing backslash or a key name, so that the cases can name the Uninstall key
    // itself, a key two levels below it, or one that leads out of it by way of "..".
    const std::wstring u = L"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    const std::wstring desktop = kDesktop;
    // Each entry breaks one rule of a known kind, or has no kind at all. Folder paths must be
    // quoted, begin with a drive and a backslash, and hold no dot parts, closing dots or
    // wildcards. Shortcuts must be .lnk files below one of the two places; C:\Shared\Desktop2
    // begins with the text of the desktop's path but is not below it. Registry values must belong
    // to a key directly below Uninstall.
    const std::wstring bad[] = {
        L"CreateDirectory: C:\\Apps\\x created",
        L"CreateDirectory: \"C:\\Apps\\x\" made",
        L"CreateDirectory: \"C:\\Apps\\x",
        L"CreateDirectory: \"Apps\\x\" created",
        L"CreateDirectory: \"\\Apps\\x\" created",
        L"CreateDirectory: \"C:Apps\" created",
        L"CreateDirectory: \"C:\\Apps\\..\\Windows\" created",
        L"CreateDirectory: \"C:/Apps/./x\" created",
        L"CreateDirectory: \"C:\\Windows.\" created",
        L"CreateDirectory: \"C:\\Apps\\*\" created",
        L"CreateDirectory: \"\\\\?\\C:\\Apps\" created",
        L"CreateShortCut: out: \"" + desktop + L"\\a.lnk\" in: \"x \", icon: ,0, sw=0, hk=0",
        Link(desktop + L"\\a.txt"),
        Link(L"C:\\Other\\a.lnk"),
        Link(L"C:\\Shared\\Desktop2\\a.lnk"),
        Link(desktop + L"\\..\\..\\Windows\\a.lnk"),
        Link(L"Shared\\Desktop\\a.lnk"),
        RegStr(L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\X", L"A", L"b"),
        RegStr(L"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"A", L"b"),
        RegStr(u, L"A", L"b"),
        RegStr(u + L"\\", L"A", L"b"),
        RegStr(u + L"\\X\\Y", L"A", L"b"),
        RegStr(u + L"\\..", L"A", L"b"),
        L"WriteRegStr: \"" + u + L"\\X\" \"A\"=b",
        L"WriteRegDWORD: \"" + u + L"\\X\" \"Version\"",
        L"File: wrote to \"C:\\Apps\\TUninstall\"",
        L"File: wrote 341000 to \"TUninstall\"",
        L"File: wrote 341000 to \"C:\\Apps\\TUninstall\" again",
        L"File: something",
        L"just some words",
        L": \"C:\\x\"",
    };
    for (const std::wstring& entry : bad) {
        InstallLogContent log = ParseEntries({L"CreateDirectory: \"C:\\Apps\" created", entry, L"File: wrote 1 to \"C:\\Apps\\b\""});
        EXPECT_FALSE(log.ours) << ToUtf8(entry);
        EXPECT_EQ(log.refusedLine, 3) << ToUtf8(entry);
        // The refused entry is given back word for word, so a message can show it to the user.
        EXPECT_EQ(log.refusedText, entry);
        EXPECT_FALSE(log.refusal.empty());
    }
}

TEST_F(InstallLogReaderTest, ANulByteIsNoTextLog) {
    const std::string bytes = std::string("CreateDirectory: \"C:\\a\" created\nFile: wrote 1 to \"C:\\a") + std::string(1, '\0') +
                              "\\b\"";
    InstallLogContent log = reader_.Parse(bytes);
    EXPECT_FALSE(log.ours);
    EXPECT_EQ(log.refusedLine, 2);
}

TEST_F(InstallLogReaderTest, OtherKindsAreKeptAsUnknownAndDoNotMakeTheLogForeign) {
    // A well-formed entry of another kind is kept but not acted on as a known one. The fourth
    // entry shows that kinds are compared with regard to case: createdirectory is not
    // CreateDirectory. Only a known kind in a wrong form, or a line without a kind, makes the log
    // foreign.
    InstallLogContent log = ParseEntries({L"Delete: \"C:\\Windows\\System32\"", L"Exec: \"cmd /c del C:\\\"", L"SetOutPath: C:\\",
                                          L"createdirectory: \"C:\\x\" created", L"CreateDirectory: \"C:\\Apps\" created"});
    ASSERT_TRUE(log.ours) << ToUtf8(log.refusal);
    ASSERT_EQ(log.entries.size(), 5u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(log.entries[i].kind, LogEntryKind::Unknown) << i;
    EXPECT_EQ(log.entries[4].kind, LogEntryKind::CreatedFolder);
}

TEST_F(InstallLogReaderTest, NamesOutsideTheAnsiCodePageAreReadAsQuestionMarks) {
    const std::wstring name = L"\u0416\u6f22 Tolvera";
    // The test needs a code page that lacks both characters. Where one of them exists, it stops
    // here with this message instead of failing later for no clear reason.
    ASSERT_EQ(AsLogged(name), L"?? Tolvera") << "the prefix's ANSI code page holds these characters";
    InstallLogContent log = ParseEntries({L"CreateDirectory: \"C:\\Apps\\" + name + L"\" created",
                                          L"File: wrote 341000 to \"C:\\Apps\\" + name + L"\\TUninstall\""});
    ASSERT_TRUE(log.ours) << ToUtf8(log.refusal);
    ASSERT_EQ(log.entries.size(), 2u);
    // The question marks stay in the path as they are; the reader does not look for the real
    // folder. Unlike the asterisk, which is refused, they can come from the engine itself.
    EXPECT_EQ(log.entries[0].path, L"C:\\Apps\\?? Tolvera");
    EXPECT_EQ(log.entries[1].path, L"C:\\Apps\\?? Tolvera");
}

TEST_F(InstallLogReaderTest, ShortcutsBelowAFolderOutsideTheAnsiCodePageAreStillOurs) {
    // The desktop's path has one character the code page lacks, so the log shows one question mark
    // in its place.
    const std::wstring desktop = L"C:\\Users\\\u0416\\Desktop";
    InstallLogReader reader(SetupPlaces(desktop, kPrograms));
    EXPECT_TRUE(reader.Parse("CreateShortCut: out: \"C:\\Users\\?\\Desktop\\a.lnk\", in: \"x \", icon: ,0, sw=0, hk=0").ours);
    // Two question marks stand for two characters, and this folder's name has only one, so the
    // shortcut lies somewhere else.
    EXPECT_FALSE(reader.Parse("CreateShortCut: out: \"C:\\Users\\??\\Desktop\\a.lnk\", in: \"x \", icon: ,0, sw=0, hk=0").ours);
}

TEST_F(InstallLogReaderTest, MissingLogCannotBeRead) {
    std::string bytes;
    std::wstring error;
    EXPECT_FALSE(InstallLogReader::ReadFile(folder_.File(L"install.log"), bytes, error));
    // Error 2 is the system's "file not found". The folder itself exists and is empty; a missing
    // folder would give error 3 instead.
    EXPECT_NE(error.find(L"error 2"), std::wstring::npos) << ToUtf8(error);
}
}  // namespace
