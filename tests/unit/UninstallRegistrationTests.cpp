#include "config/SetupConfig.h"
#include "engine/InstalledSize.h"
#include "engine/UninstallRegistration.h"
#include "framework/ComInitialization.h"
#include "framework/UniqueResource.h"
#include "TestSupport.h"
#include "texts/LocalizedText.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>

namespace {
// The parameter is a reference to an array of exactly MAX_PATH characters, so a lookup with
// another buffer size does not compile. A failed lookup marks the test as failed but does not stop
// it.
std::wstring Folder(int (*lookup)(wchar_t (&)[MAX_PATH])) {
    wchar_t folder[MAX_PATH] = L"";
    EXPECT_TRUE(lookup(folder));
    return folder;
}

struct LinkContent {
    std::wstring target;
    std::wstring workingFolder;
};

// Reads a shortcut file back through the shell, as Explorer would.
bool ReadLink(const std::wstring& path, LinkContent& content) {
    // COM must already be initialised on this thread; the fixture's com_ member sees to that.
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, reinterpret_cast<void**>(&link))))
        return false;
    IPersistFile* file = nullptr;
    // The order of the two calls matters: Load runs only once the interface is there. If the query
    // fails, file stays null, which the release below checks for.
    bool ok = SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
              SUCCEEDED(file->Load(path.c_str(), STGM_READ));
    wchar_t text[MAX_PATH] = L"";
    // SLGP_RAWPATH returns the path as stored, without expanding variables or requiring the target
    // to exist. The temporary target folder holds no tolv.exe put there by these tests.
    if (ok) ok = SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH));
    content.target = text;
    // The buffer is used twice; without this a failed second query would pass off the target as
    // the working folder.
    text[0] = L'\0';
    if (ok) ok = SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH));
    content.workingFolder = text;
    if (file) file->Release();
    link->Release();
    return ok;
}

// Gives "<missing>" for an absent value, for one of another type than REG_SZ and for one over 1024
// bytes, since the buffer holds 512 two-byte characters. A caller cannot tell these cases apart.
std::wstring StringValue(HKEY key, const wchar_t* name) {
    wchar_t value[512] = L"";
    DWORD type = 0, size = sizeof value;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS || type != REG_SZ)
        return L"<missing>";
    return value;
}

DWORD DwordValue(HKEY key, const wchar_t* name) {
    DWORD value = ~0u, type = 0, size = sizeof value;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS || type != REG_DWORD)
        return ~0u;
    return value;
}

// A product of its own name, so the entry and shortcuts of this test meet nothing else.
class UninstallInfoTest : public ::testing::Test {
protected:
    UninstallInfoTest() : target_(L"registration") {
        std::wstring id = std::to_wstring(GetCurrentProcessId());
        ProductName = L"Tolvera 2019 T" + id;
        COMPANYNAME = L"Hollenby T" + id;
        LANGUAGE = L"zh_cn";
        VERSION = L"18.0";
        TargetDir = target_.Path();
        WOW64 = 1;
        desktop_ = Folder(CGlobalUtils::GetCommonDesktopFolder);
        programs_ = Folder(CGlobalUtils::GetCommonProgramsFolder);
        CleanUp();
    }
    ~UninstallInfoTest() override {
        CleanUp();
        if (TextModule) FreeLibrary(TextModule);
        TextModule = nullptr;
    }
    void CleanUp() {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, UninstallKeyName().c_str());
        DeleteFileW((desktop_ + L"\\" + ProductName + L".lnk").c_str());
        RemoveTree(programs_ + L"\\" + COMPANYNAME);
    }
    std::string Log() const { return ReadBytes(target_.File(L"install.log")); }

    // The shortcuts are made through COM; first made, last released.
    ComInitialization com_{ComInitialization::SingleThreaded};
    TempFolder target_;
    std::wstring desktop_;
    std::wstring programs_;
};

TEST_F(UninstallInfoTest, RegistersTheProductWithItsShortcutsAndLogsAll) {
    EXPECT_NE(UninstallKeyName().find(L"\\Uninstall\\Tolvera 2019 T"), std::wstring::npos);
    EXPECT_EQ(UninstallKeyName().substr(UninstallKeyName().size() - 6), L"_zh_cn");
    {
        // An existing entry is opened: its values are overwritten, others stay.
        UniqueRegKey old;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, UninstallKeyName().c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, old.Put(),
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(old.Get(), L"DisplayName", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"old"), 8);
        RegSetValueExW(old.Get(), L"Keep", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"me"), 6);
    }
    CGlobalUtils::WriteUninstallInfo();

    UniqueRegKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, UninstallKeyName().c_str(), 0, KEY_READ, key.Put()), ERROR_SUCCESS);
    const std::wstring t = TargetDir;
    EXPECT_EQ(StringValue(key.Get(), L"InstallLocation"), t);
    EXPECT_EQ(StringValue(key.Get(), L"DisplayName"), ProductName);
    EXPECT_EQ(StringValue(key.Get(), L"DisplayIcon"), t + L"\\tolv.exe");
    EXPECT_EQ(StringValue(key.Get(), L"UninstallString"), L"\"" + t + L"\\setup.exe\"");
    EXPECT_EQ(StringValue(key.Get(), L"Platform"), L"x64");
    EXPECT_EQ(StringValue(key.Get(), L"Publisher"), L"Hollenby Company");
    EXPECT_EQ(StringValue(key.Get(), L"HelpLink"), TOLV_MAKER_WEB_ADDRESS);
    EXPECT_EQ(StringValue(key.Get(), L"Keep"), L"me");
    EXPECT_EQ(StringValue(key.Get(), L"Version"), L"<missing>");

    const std::string k = "\"HKEY_LOCAL_MACHINE\\" + ToUtf8(UninstallKeyName()) + "\" ";
    const std::string target = ToUtf8(t), product = ToUtf8(ProductName), company = ToUtf8(COMPANYNAME);
    const std::string desktopLink = ToUtf8(desktop_) + "\\" + product + ".lnk";
    const std::string companyFolder = ToUtf8(programs_) + "\\" + company;
    const std::string productFolder = companyFolder + "\\" + product;
    auto entry = [](const std::string& text) { return "\r\r\n" + text; };
    // What deployment tools read, numbers in hexadecimal as the log has always written them.
    auto dword = [&](const char* name, DWORD value) {
        char hex[16];
        snprintf(hex, sizeof hex, "%lx", static_cast<unsigned long>(value));
        return entry("WriteRegDWORD: " + k + "\"" + name + "\"=\"" + hex + "\"");
    };
    auto str = [&](const char* name, const std::string& value) { return entry("WriteRegStr: " + k + "\"" + name + "\"=\"" + value + "\""); };
    const std::string medium = ToUtf8(SetupFolder());
    const std::string deploymentValues =
        str("DisplayVersion", "18.0") + dword("VersionMajor", 18) + dword("VersionMinor", 0) +
        str("QuietUninstallString", "\"" + target + "\\Setup.exe\" quiet=1 Uninstall=1 TARGETDIR=\"" + target + "\"") +
        dword("EstimatedSize", DwordValue(key.Get(), L"EstimatedSize")) + str("InstallDate", ToUtf8(StringValue(key.Get(), L"InstallDate"))) +
        str("InstallSource", medium) + str("URLInfoAbout", ToUtf8(TOLV_MAKER_WEB_ADDRESS)) +
        str("ModifyPath", "\"" + medium + "\\Setup.exe\"") + dword("NoModify", 0) + dword("NoRepair", 0);
    // The folder holds only install.log, which was smaller when the entry was written.
    EXPECT_GE(DwordValue(key.Get(), L"EstimatedSize"), 1u);
    EXPECT_LE(DwordValue(key.Get(), L"EstimatedSize"), (Log().size() + 1023) / 1024);
    EXPECT_EQ(StringValue(key.Get(), L"InstallDate").size(), 8u);
    auto link = [&](const std::string& file, const std::string& to) {
        return entry("CreateShortCut: out: \"" + file + "\", in: \"" + to + " \", icon: ,0, sw=0, hk=0");
    };
    std::string expected = entry("WriteRegStr: " + k + "\"DisplayName\"=\"" + product + "\"") +
                           entry("WriteRegStr: " + k + "\"InstallLocation\"=\"" + target + "\"") +
                           entry("WriteRegStr: " + k + "\"DisplayIcon\"=\"" + target + "\\tolv.exe\"") +
                           entry("WriteRegStr: " + k + "\"UninstallString\"=\"\"" + target + "\\setup.exe\"\"") +
                           entry("WriteRegStr: " + k + "\"Platform\"=\"x64\"") +
                           entry("WriteRegStr: " + k + "\"Publisher\"=\"Hollenby Company\"") +
                           entry("WriteRegStr: " + k + "\"HelpLink\"=\"" + ToUtf8(TOLV_MAKER_WEB_ADDRESS) + "\"") +
                           entry("WriteRegDWORD: " + k + "\"Version\"=\"56\"") + deploymentValues +
                           link(desktopLink, target + "\\tolv.exe") +
                           entry("CreateDirectory: \"" + companyFolder + "\" (0)") +
                           entry("CreateDirectory: \"" + companyFolder + "\" created") +
                           entry("CreateDirectory: \"" + productFolder + "\" (0)") +
                           entry("CreateDirectory: \"" + productFolder + "\" created") +
                           link(productFolder + "\\" + product + ".lnk", target + "\\tolv.exe") +
                           link(productFolder + "\\Uninstall Tolvera 2019.lnk", target + "\\setup.exe") +
                           link(productFolder + "\\Website.lnk", target + "\\Website.url") +
                           link(productFolder + "\\Office OLE Drawing Object Converter.lnk", target + "\\doconv.exe") +
                           entry("File: overwriteflag=4, allowskipfilesflag=0, name=\"TUninstall\"") +
                           entry("File: wrote 341000 to \"" + target + "\\TUninstall\"");
    EXPECT_EQ(Log(), expected);

    LinkContent content;
    ASSERT_TRUE(ReadLink(desktop_ + L"\\" + ProductName + L".lnk", content));
    EXPECT_EQ(content.target, t + L"\\tolv.exe");
    EXPECT_EQ(content.workingFolder, t);
    ASSERT_TRUE(ReadLink(FromUtf8(productFolder) + L"\\Website.lnk", content));
    EXPECT_EQ(content.target, t + L"\\Website.url");
}

TEST_F(UninstallInfoTest, EditionTextExtendsTheDisplayNameButNotTheLog) {
    // Has to be loaded before the call, which takes the edition text from it.
    TextModule = LoadLibraryW((BinFolder() + L"\\TestTexts.dll").c_str());
    ASSERT_NE(TextModule, nullptr);
    CGlobalUtils::WriteUninstallInfo();
    UniqueRegKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, UninstallKeyName().c_str(), 0, KEY_READ, key.Put()), ERROR_SUCCESS);
    EXPECT_EQ(StringValue(key.Get(), L"DisplayName"), ProductName + L" - Edition E");
    // Position 0 makes this the first entry of the log. The quote right after the product's name
    // shows that " - Edition E" was left out.
    EXPECT_EQ(Log().find("\r\r\nWriteRegStr: \"HKEY_LOCAL_MACHINE\\" + ToUtf8(UninstallKeyName()) + "\" \"DisplayName\"=\"" +
                         ToUtf8(ProductName) + "\""),
              0u);
}

TEST_F(UninstallInfoTest, VersionNumbersComeFromTheMediumsVersion) {
    const struct {
        const wchar_t* version;
        DWORD major, minor;
    } cases[] = {{L"18.0", 18, 0}, {L"2019.3.1", 2019, 3}, {L"7", 7, 0}, {L"7.x", 7, 0}, {L"beta", 0, 0}};
    for (const auto& test : cases) {
        VERSION = test.version;
        CGlobalUtils::RegisterUninstallEntry(/*withShortcuts=*/false);
        UniqueRegKey key;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, UninstallKeyName().c_str(), 0, KEY_READ, key.Put()), ERROR_SUCCESS);
        EXPECT_EQ(StringValue(key.Get(), L"DisplayVersion"), test.version);
        EXPECT_EQ(DwordValue(key.Get(), L"VersionMajor"), test.major) << ToUtf8(test.version);
        EXPECT_EQ(DwordValue(key.Get(), L"VersionMinor"), test.minor) << ToUtf8(test.version);
    }
    EXPECT_EQ(Log().find("CreateShortCut"), std::string::npos) << "shortcuts were made without being asked for";
}

// The entry's size is what the installation added: the files the record lists as the folder's
// own from before (in any letter case) do not count.
TEST(AddedSizeTest, LeavesOutWhatTheFolderHeldBefore) {
    const struct {
        const char* what;
        const char* record;  // install.record's text, or null for none
        DWORD kib;
    } cases[] = {
        {"no record: everything counts", nullptr, 14},
        {"the user's drawing was there before", "Tolvera destination record 2\r\npath=x\r\nexisted=1\r\nfile=10240 0 Mine.dwg\r\nentries=1\r\n", 4},
        {"the user's folder and drawing in another case", "Tolvera destination record 2\r\npath=x\r\nexisted=1\r\nfile=10240 0 MINE.DWG\r\nfolder=work\r\n"
         "file=1024 0 work\\old.dwg\r\nentries=3\r\n", 3},
    };
    for (const auto& test : cases) {
        TempFolder folder(L"added-size");
        CreateDirectoryW(folder.File(L"work").c_str(), nullptr);
        ASSERT_TRUE(WriteBytes(folder.File(L"Mine.dwg"), std::string(10 * 1024, 'm')));
        ASSERT_TRUE(WriteBytes(folder.File(L"work\\old.dwg"), std::string(1024, 'o')));
        ASSERT_TRUE(WriteBytes(folder.File(L"tolv.exe"), std::string(2500, 't')));
        if (test.record) {
            ASSERT_TRUE(WriteBytes(folder.File(L"install.record"), test.record));
        }
        // 10 KiB of the user's, 1 KiB in the user's folder, 2.4 KiB of the product; the record,
        // written by the installation, counts too.
        EXPECT_EQ(AddedSizeKiB(folder.Path()), test.kib) << test.what;
    }
}

TEST_F(UninstallInfoTest, ShortcutsGoOnlyToTheDesktopOrThePrograms) {
    // The last argument selects the place. With 1 the function must refuse and return 0.
    EXPECT_EQ(CGlobalUtils::CreateShortcut(L"Nowhere", TargetDir + L"\\tolv.exe", 1), 0);
    EXPECT_EQ(CGlobalUtils::CreateShortcut(ProductName, TargetDir + L"\\tolv.exe", kShortcutPrograms), 1);
    // The log only grows, so cutting off this length leaves just what the second call adds.
    std::string first = Log();
    // A sub-folder that exists already is not logged again.
    EXPECT_EQ(CGlobalUtils::CreateShortcut(L"Second", TargetDir + L"\\doconv.exe", kShortcutPrograms), 1);
    std::string added = Log().substr(first.size());
    EXPECT_EQ(added.find("CreateDirectory"), std::string::npos);
    EXPECT_EQ(added.find("\r\r\nCreateShortCut: out: "), 0u);
}

// The roll-back hands the log to the uninstaller beside the setup program.
class RollBackTest : public ::testing::Test {
protected:
    RollBackTest() : setup_(L"rollback-setup"), target_(L"rollback-target") {
        SetupFolderPath = setup_.Path();
        TargetDir = target_.Path();
        CopyFileW((BinFolder() + L"\\StubProgram.exe").c_str(), setup_.File(L"TUninstall.exe").c_str(), FALSE);
        SetEnvironmentVariableW(L"TOLV_STUB_JOURNAL", setup_.File(L"journal.txt").c_str());
    }
    ~RollBackTest() override {
        SetEnvironmentVariableW(L"TOLV_STUB_JOURNAL", nullptr);
        SetEnvironmentVariableW(L"TOLV_STUB_SLEEP_TUNINSTALL", nullptr);
        SetEnvironmentVariableW(L"TMP", nullptr);
        SetupFolderPath.clear();
    }
    std::string WaitForJournal() const {
        std::string text;
        WaitUntil([&] { return !(text = ReadBytes(setup_.File(L"journal.txt"))).empty(); }, 10000, 50);
        return text;
    }
    TempFolder setup_;
    TempFolder target_;
};

TEST_F(RollBackTest, StartsTheUninstallerQuietlyWithTheLogBesideIt) {
    ASSERT_TRUE(WriteBytes(target_.File(L"install.log"), "\r\r\nCreateDirectory: \"C:\\x\" (0)"));
    EXPECT_EQ(CGlobalUtils::ReportInstallFailure(), 1);
    EXPECT_EQ(ReadBytes(setup_.File(L"install.log")), "\r\r\nCreateDirectory: \"C:\\x\" (0)");
    std::string journal = WaitForJournal();
    EXPECT_NE(journal.find("TUninstall.exe"), std::string::npos) << journal;
    EXPECT_NE(journal.find(" /quiet /norestart"), std::string::npos) << journal;
}

// A failure before the first log entry: the uninstaller still rolls back, from the setup key.
TEST_F(RollBackTest, WithoutALogTheUninstallerGetsAnEmptyOne) {
    // TargetDir has no log in this test. The old one must be emptied, or the uninstaller would
    // undo the steps of another run.
    ASSERT_TRUE(WriteBytes(setup_.File(L"install.log"), "a log of an earlier run"));
    EXPECT_EQ(CGlobalUtils::ReportInstallFailure(), 1);
    EXPECT_EQ(ReadBytes(setup_.File(L"install.log")), "");
    std::string journal = WaitForJournal();
    EXPECT_NE(journal.find("TUninstall.exe"), std::string::npos) << journal;
    EXPECT_NE(journal.find(" /quiet /norestart"), std::string::npos) << journal;
}

// The setup folder holds the uninstaller but takes no log, and neither does the temporary folder
// it would turn to: nothing is started from either, and the wizard is told so.
TEST_F(RollBackTest, ASetupFolderThatCannotTakeTheLogStartsNothing) {
    TempFolder temp(L"rollback-temp");
    SetEnvironmentVariableW(L"TMP", (temp.Path() + L"\\").c_str());
    CopyFileW((MediumFolder() + L"\\IntallerRes.dll").c_str(), setup_.File(L"IntallerRes.dll").c_str(), FALSE);
    ASSERT_TRUE(CreateDirectoryW(setup_.File(L"install.log").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(temp.File(L"install.log").c_str(), nullptr));
    ASSERT_TRUE(WriteBytes(target_.File(L"install.log"), "\r\r\nCreateDirectory: \"C:\\x\" (0)"));
    // An uninstaller that was started would still run when the roll-back returns.
    SetEnvironmentVariableW(L"TOLV_STUB_SLEEP_TUNINSTALL", L"5000");
    EXPECT_EQ(CGlobalUtils::ReportInstallFailure(), 0);
    EXPECT_FALSE(ProcessNamedRuns(L"TUninstall.exe")) << "an uninstaller was started";
    EXPECT_TRUE(WaitUntilNoProcessNamed(L"TUninstall.exe", 10000));
    EXPECT_EQ(ReadBytes(setup_.File(L"journal.txt")), "") << "an uninstaller ran";
}

// The quiet install waits: when the roll-back returns, the uninstaller has done its work.
TEST_F(RollBackTest, QuietRollBackReturnsOnlyWhenTheUninstallerHasEnded) {
    ASSERT_TRUE(WriteBytes(target_.File(L"install.log"), "\r\r\nCreateDirectory: \"C:\\x\" (0)"));
    // The stub stays alive for two seconds. A roll-back that did not wait would return within that
    // time, and the check with a timeout of 0 would still find the process.
    SetEnvironmentVariableW(L"TOLV_STUB_SLEEP_TUNINSTALL", L"2000");
    EXPECT_EQ(RollBackInstallation(/*waitForUninstaller=*/true), 1);
    EXPECT_TRUE(WaitUntilNoProcessNamed(L"TUninstall.exe", 0)) << "the uninstaller still runs";
    const std::string journal = ReadBytes(setup_.File(L"journal.txt"));
    EXPECT_EQ(journal.find("\"" + ToUtf8(setup_.File(L"TUninstall.exe")) + "\" /quiet /norestart"), 0u) << journal;
}

// A medium that cannot be written (a disc, a read-only share): the uninstaller, its texts and
// the log go to the temporary folder, and the uninstaller runs from there.
TEST_F(RollBackTest, UnwritableSetupFolderHandsOverThroughTheTemporaryFolder) {
    TempFolder temp(L"rollback-temp");
    // Windows looks at TMP first when asked for the temporary folder, so the hand-over lands in a
    // folder of this test.
    SetEnvironmentVariableW(L"TMP", (temp.Path() + L"\\").c_str());
    CopyFileW((MediumFolder() + L"\\IntallerRes.dll").c_str(), setup_.File(L"IntallerRes.dll").c_str(), FALSE);
    // A folder where the log would go: the setup folder takes no install.log.
    ASSERT_TRUE(CreateDirectoryW(setup_.File(L"install.log").c_str(), nullptr));
    ASSERT_TRUE(WriteBytes(target_.File(L"install.log"), "\r\r\nCreateDirectory: \"C:\\y\" (0)"));
    EXPECT_EQ(RollBackInstallation(/*waitForUninstaller=*/true), 1);
    EXPECT_EQ(ReadBytes(temp.File(L"install.log")), "\r\r\nCreateDirectory: \"C:\\y\" (0)");
    EXPECT_EQ(ReadBytes(temp.File(L"IntallerRes.dll")), ReadBytes(setup_.File(L"IntallerRes.dll")));
    // The journal is still in the setup folder, since the stub got that path from the environment;
    // only install.log is blocked there. The quoted path at its start shows which copy of the
    // uninstaller ran.
    const std::string journal = ReadBytes(setup_.File(L"journal.txt"));
    EXPECT_EQ(journal.find("\"" + ToUtf8(temp.File(L"TUninstall.exe")) + "\" /quiet /norestart"), 0u) << journal;
}
}  // namespace
