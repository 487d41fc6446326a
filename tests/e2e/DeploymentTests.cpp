// What deployment and management tools see of the product: its uninstall entry after a quiet
// and a wizard installation, as the system's own list (Wine's uninstaller --list) shows it, the
// entry's values, its quiet removal command run as a tool runs it, and the package manifest's
// promise about the entry.
#include "BuildSettings.h"
#include "framework/UniqueResource.h"
#include "MachineSnapshot.h"
#include "pages/PageIds.h"
#include "SampleMediumTest.h"
#include "SetupRun.h"
#include "WindowWatcher.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <iterator>
#include <map>

namespace {
const wchar_t kEntryKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tolvera2019_";
const wchar_t kChineseEntryKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tolvera2019_zh_cn";
// What Wine's uninstaller --list prints for the entry: its key name and DisplayName.
const char kListedLine[] = "Tolvera2019_|||Tolvera2019";

// A value as text: strings as they are, numbers in decimal with a "#" before them.
std::map<std::wstring, std::wstring> EntryValues(const wchar_t* entryKey = kEntryKey) {
    std::map<std::wstring, std::wstring> values;
    UniqueRegKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, entryKey, 0, KEY_READ, key.Put()) != ERROR_SUCCESS) return values;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        BYTE data[4096];
        DWORD nameLength = 256, size = sizeof data - sizeof(wchar_t), type = 0;
        if (RegEnumValueW(key.Get(), index, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
        if (type == REG_DWORD) {
            values[name] = L"#" + std::to_wstring(*reinterpret_cast<DWORD*>(data));
        } else {
            data[size] = data[size + 1] = 0;
            values[name] = reinterpret_cast<wchar_t*>(data);
        }
    }
    return values;
}

std::wstring Today() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t date[16];
    swprintf(date, 16, L"%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
    return date;
}

// Every file below the folder, in KiB rounded up.
ULONGLONG FolderKiB(const std::wstring& folder) {
    ULONGLONG bytes = 0;
    std::function<void(const std::wstring&)> walk = [&](const std::wstring& at) {
        ForEachEntry(at, [&](const WIN32_FIND_DATAW& entry) {
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                walk(at + L"\\" + entry.cFileName);
            else
                bytes += (static_cast<ULONGLONG>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
        });
    };
    walk(folder);
    return (bytes + 1023) / 1024;
}

// The value of "  key: value" in the lines after the AppsAndFeaturesEntries heading of the
// installer manifest the build wrote (its scalars are double-quoted).
std::wstring ManifestEntryValue(const std::string& manifest, const std::string& key) {
    size_t section = manifest.find("\nAppsAndFeaturesEntries:\n");
    if (section == std::string::npos) return L"<no AppsAndFeaturesEntries>";
    size_t at = manifest.find(key + ": \"", section);
    size_t end = at == std::string::npos ? at : manifest.find("\"\n", at);
    if (end == std::string::npos) return L"<no " + FromUtf8(key) + L">";
    size_t start = at + key.size() + 3;
    return FromUtf8(manifest.substr(start, end - start));
}

class DeploymentTest : public SampleMediumTest {
protected:
    DeploymentTest() : SampleMediumTest(L"deploy") {}

    // What the system's list of installed programs shows, one entry per line.
    static std::string ListedPrograms() {
        PipedRun list = RunWithOutputPipe(Quote(SystemFolder() + L"\\uninstaller.exe") + L" --list");
        EXPECT_EQ(list.exitCode, 0u);
        return list.output;
    }
    static bool Listed() { return ListedPrograms().find(std::string(kListedLine) + "\r\n") != std::string::npos; }
    static std::wstring SystemFolder() {
        wchar_t folder[MAX_PATH] = L"";
        GetSystemDirectoryW(folder, MAX_PATH);
        return folder;
    }

    // The entry an installation from this medium into the destination carries, every value of
    // it in install.log so that the removal takes it away.
    void ExpectEntry() {
        std::map<std::wstring, std::wstring> values = EntryValues();
        const std::wstring quietRemoval =
            L"\"" + target_ + L"\\Setup.exe\" quiet=1 Uninstall=1 TARGETDIR=\"" + target_ + L"\"";
        const std::pair<const wchar_t*, std::wstring> expected[] = {
            {L"InstallLocation", target_},
            {L"DisplayName", L"Tolvera2019"},
            {L"DisplayIcon", target_ + L"\\tolv.exe"},
            {L"UninstallString", L"\"" + target_ + L"\\setup.exe\""},
            {L"Platform", L"x86"},
            {L"Publisher", L"Hollenby Company"},
            {L"HelpLink", TOLV_MAKER_WEB_ADDRESS},
            {L"DisplayVersion", L"18.0"},
            {L"VersionMajor", L"#18"},
            {L"VersionMinor", L"#0"},
            {L"QuietUninstallString", quietRemoval},
            {L"InstallDate", Today()},
            {L"InstallSource", medium_.Path()},
            {L"URLInfoAbout", TOLV_MAKER_WEB_ADDRESS},
            {L"ModifyPath", L"\"" + medium_.Path() + L"\\Setup.exe\""},
            {L"NoModify", L"#0"},
            {L"NoRepair", L"#0"},
        };
        for (const auto& value : expected) EXPECT_EQ(values[value.first], value.second) << ToUtf8(value.first);
        // What the installation added: the size it had when the entry was written (install.log
        // and the installed Setup.ini have grown a few KiB since).
        const long long estimated = std::wcstoll(values[L"EstimatedSize"].c_str() + 1, nullptr, 10);
        const long long measured = static_cast<long long>(FolderKiB(target_));
        EXPECT_GE(estimated, measured - 8) << "EstimatedSize " << estimated << " KiB, the folder " << measured << " KiB";
        EXPECT_LE(estimated, measured);
        EXPECT_EQ(values.size(), std::size(expected) + 1) << "an unexpected value in the entry";

        const std::string log = ReadBytes(target_ + L"\\install.log");
        for (const auto& value : values)
            EXPECT_NE(log.find("\\Tolvera2019_\" \"" + ToUtf8(value.first) + "\"=\""), std::string::npos)
                << ToUtf8(value.first) << " is not in install.log";
    }

    // Runs the entry's quiet removal exactly as a management tool does: the command line as
    // the entry holds it.
    DWORD RunQuietRemoval(const wchar_t* entryKey = kEntryKey) {
        const std::wstring command = EntryValues(entryKey)[L"QuietUninstallString"];
        if (command.empty()) return ~0u;
        return RunAndWait(command + L" LOG=" + Quote(LogPath()), 240000);
    }
};

TEST_F(DeploymentTest, QuietInstallIsListedWithItsVersionAndItsQuietRemovalTakesAll) {
    MachineSnapshot before = MachineSnapshot::Take();
    ASSERT_FALSE(Listed());
    ASSERT_EQ(RunSetup(L"quiet=1 TARGETDIR=\"" + target_ + L"\""), 0u) << DiagnosticLog();
    EXPECT_TRUE(Listed()) << ListedPrograms();
    ExpectEntry();
    // Shortcuts are a person's choice: a quiet install makes them only when asked.
    EXPECT_FALSE(Exists(CommonDesktopFolder() + L"\\Tolvera2019.lnk"));
    EXPECT_FALSE(Exists(CommonProgramsFolder() + L"\\Hollenby"));

    WindowWatcher watcher({L"Setup.exe", L"TUninstall.exe"});
    EXPECT_EQ(RunQuietRemoval(), 0u) << DiagnosticLog();
    watcher.Stop();
    EXPECT_EQ(watcher.Seen().size(), 0u) << watcher.Describe();
    EXPECT_FALSE(Exists(target_));
    EXPECT_TRUE(EntryValues().empty());
    EXPECT_FALSE(Listed()) << ListedPrograms();
    MachineSnapshot after = MachineSnapshot::Take();
    EXPECT_EQ(DescribeUnexpected(after.Minus(before)), "") << "left behind by the installation";
}

TEST_F(DeploymentTest, QuietInstallMakesTheWizardsShortcutsWhenAskedAndTheRemovalTakesThem) {
    ASSERT_EQ(RunSetup(L"quiet=1 SHORTCUTS=1 TARGETDIR=\"" + target_ + L"\""), 0u) << DiagnosticLog();
    const std::wstring programs = CommonProgramsFolder() + L"\\Hollenby\\Tolvera2019";
    for (const std::wstring& link : {CommonDesktopFolder() + L"\\Tolvera2019.lnk", programs + L"\\Tolvera2019.lnk",
                                     programs + L"\\Uninstall Tolvera 2019.lnk", programs + L"\\Website.lnk",
                                     programs + L"\\Office OLE Drawing Object Converter.lnk"})
        EXPECT_TRUE(Exists(link)) << ToUtf8(link);
    EXPECT_EQ(RunQuietRemoval(), 0u) << DiagnosticLog();
    EXPECT_FALSE(Exists(CommonDesktopFolder() + L"\\Tolvera2019.lnk"));
    EXPECT_FALSE(Exists(CommonProgramsFolder() + L"\\Hollenby"));
}

// Each medium's package manifest promises the values that a quiet install from that medium
// writes into the entry, in its own language.
TEST_F(DeploymentTest, PackageManifestsPromiseWhatTheEntryCarries) {
    TempFolder chinese(L"deploy-zh-cn");
    ASSERT_TRUE(CopyTree(BuildFolder() + L"\\medium-zh-cn", chinese.Path()));
    const struct {
        const wchar_t* locale;
        std::wstring medium;
        const wchar_t* entryKey;
    } cases[] = {{L"en-US", medium_.Path(), kEntryKey}, {L"zh-CN", chinese.Path(), kChineseEntryKey}};
    for (const auto& test : cases) {
        SCOPED_TRACE(ToUtf8(test.locale));
        ASSERT_EQ(RunSetup(L"quiet=1 TARGETDIR=\"" + target_ + L"\"", test.medium + L"\\Setup.exe"), 0u) << DiagnosticLog();
        const std::string manifest =
            ReadBytes(BuildFolder() + L"\\manifests\\" + test.locale + L"\\Hollenby.Tolvera.installer.yaml");
        std::map<std::wstring, std::wstring> values = EntryValues(test.entryKey);
        for (const char* key : {"DisplayName", "Publisher", "DisplayVersion"})
            EXPECT_EQ(ManifestEntryValue(manifest, key), values[FromUtf8(key)]) << key;
        EXPECT_EQ(RunQuietRemoval(test.entryKey), 0u) << DiagnosticLog();
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, test.entryKey);
    }
}

// Programs and Features' "Uninstall" runs the entry's UninstallString: the installed setup
// program, which asks before it removes anything.
TEST_F(DeploymentTest, WizardInstallIsListedTheSameWayAndItsUninstallStringAsksFirst) {
    ASSERT_TRUE(Start());
    ASSERT_NE(ExpressInstall(), nullptr) << DiagnosticLog();
    HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
    ASSERT_NE(finish, nullptr) << DiagnosticLog();
    wizard_.Press(finish, IDC_NEXT);
    ASSERT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();
    EXPECT_TRUE(Listed()) << ListedPrograms();
    ExpectEntry();

    WizardSession removal;
    ASSERT_TRUE(removal.Start(target_ + L"\\setup.exe", L"", LogPath()));
    DriverResult box = removal.AnswerBox(L"No");
    EXPECT_EQ(box.caption, L"Tolvera2019");
    EXPECT_EQ(box.text, L"\nAre you sure you want to uninstall this product?\n");
    removal.CancelAll();
    EXPECT_TRUE(Exists(target_ + L"\\tolv.exe"));
    EXPECT_TRUE(Listed());

    EXPECT_EQ(RunQuietRemoval(), 0u) << DiagnosticLog();
    EXPECT_FALSE(Listed()) << ListedPrograms();
}
}  // namespace
