// The removal policy against this machine's real folders, registry and short names.
#include "framework/PathSyntax.h"
#include "framework/RemovalSafety.h"
#include "framework/UniqueResource.h"
#include "UninstallerTestSupport.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <userenv.h>

namespace {
// One row for ExpectVerdicts: a label for the failure message, the path to judge, the expected
// verdict and a piece of the expected reason.
struct SafetyCase {
    std::wstring what;
    std::wstring path;
    bool safe;
    std::wstring reasonPart;  // empty: any reason
};

std::wstring WindowsFolder() {
    wchar_t folder[MAX_PATH];
    GetWindowsDirectoryW(folder, MAX_PATH);
    return folder;
}
std::wstring SystemFolderPath() {
    wchar_t folder[MAX_PATH];
    GetSystemDirectoryW(folder, MAX_PATH);
    return folder;
}
std::wstring UsersFolder() {
    wchar_t folder[MAX_PATH];
    DWORD length = MAX_PATH;
    GetProfilesDirectoryW(folder, &length);
    return folder;
}
// A variable that is not set leaves the buffer's initial empty string, which callers use to leave
// out a row.
std::wstring Environment(const wchar_t* name) {
    wchar_t value[MAX_PATH] = L"";
    GetEnvironmentVariableW(name, value, MAX_PATH);
    return value;
}
// Where a folder really is, links followed ("\\?\" dropped).
std::wstring RealFolder(const std::wstring& path) {
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS. Since
    // FILE_FLAG_OPEN_REPARSE_POINT is not given, a link is followed and the handle belongs to its
    // target.
    UniqueFileHandle folder(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    wchar_t real[MAX_PATH] = L"";
    // A folder that cannot be opened or named gives an empty string, and the caller then adds no
    // row for it.
    if (!folder || !GetFinalPathNameByHandleW(folder.Get(), real, MAX_PATH, 0)) return std::wstring();
    std::wstring text = real;
    // Cuts the four characters of the prefix: "\\?\C:\Users" becomes "C:\Users", the form the
    // policy accepts as a plain path.
    return text.rfind(L"\\\\?\\", 0) == 0 ? text.substr(4) : text;
}
// Empty when the call fails, as it does for a path that does not exist. Where a folder has no
// separate short name the result can equal the input, so callers that need a real alias compare
// the two.
std::wstring ShortName(const std::wstring& path) {
    wchar_t shortPath[MAX_PATH] = L"";
    return GetShortPathNameW(path.c_str(), shortPath, MAX_PATH) ? std::wstring(shortPath) : std::wstring();
}

// Judges the rows one after another with EXPECT checks, so one wrong verdict does not hide those
// after it. The label and the path go into the message because the rows share the same source
// line.
void ExpectVerdicts(const RemovalSafety& safety, const std::vector<SafetyCase>& cases) {
    for (const SafetyCase& test : cases) {
        std::wstring reason;
        bool safe = safety.IsSafeToRemoveRecursively(test.path, reason);
        EXPECT_EQ(safe, test.safe) << ToUtf8(test.what) << ": " << ToUtf8(test.path) << " (" << ToUtf8(reason) << ")";
        // A refusal must also explain itself: the reason may not be empty, and where the row names
        // a part of it, that part must occur. For an allowed path the reason is only printed, not
        // checked.
        if (!test.safe) {
            EXPECT_FALSE(reason.empty()) << ToUtf8(test.what);
            if (!test.reasonPart.empty()) {
                EXPECT_NE(reason.find(test.reasonPart), std::wstring::npos) << ToUtf8(test.what) << ": " << ToUtf8(reason);
            }
        }
    }
}

class RemovalSafetyTest : public ::testing::Test {
protected:
    // The folder has to exist on disk for ShortName to find an alias, and its name is too long for
    // the 8.3 form. folder_ is already built when the constructor's body calls product().
    RemovalSafetyTest() : folder_(L"safety") { CreateDirectoryW(product().c_str(), nullptr); }
    std::wstring product() const { return folder_.File(L"Long Tolvera Folder"); }

    TempFolder folder_;
    // Built anew for each test without arguments, so it judges by this machine's own folders,
    // unlike the rule test further down, which passes its own list.
    RemovalSafety safety_;
};

TEST_F(RemovalSafetyTest, RootsSystemAndProgramFoldersAreRefused) {
    const std::wstring windows = WindowsFolder();
    const std::wstring upper = Upper(windows);
    // Turns C:\Windows into C:/Windows, which names the same folder and must get the same verdict.
    std::wstring slashes = windows;
    for (wchar_t& c : slashes)
        if (c == L'\\') c = L'/';
    // The rows with a reason pin down which rule refuses the path; those with an empty one ask
    // only for a refusal, whichever protected folder it is put down to.
    std::vector<SafetyCase> cases = {
        {L"drive", L"C:", false, L"drive root"},
        {L"drive root", L"C:\\", false, L"drive root"},
        {L"drive root, slash", L"c:/", false, L"drive root"},
        {L"another drive's root", L"D:\\", false, L"drive root"},
        {L"network share", L"\\\\server\\share", false, L"drive root"},
        {L"network share, backslash", L"\\\\server\\share\\", false, L"drive root"},
        {L"Windows folder", windows, false, L"Windows folder"},
        {L"Windows folder, backslash", windows + L"\\", false, L"Windows folder"},
        {L"Windows folder, upper case", upper, false, L"Windows folder"},
        {L"Windows folder, slashes", slashes, false, L"Windows folder"},
        {L"system folder", SystemFolderPath(), false, L""},
        {L"program files", ShellFolder(CSIDL_PROGRAM_FILES), false, L""},
        {L"program files x86", ShellFolder(CSIDL_PROGRAM_FILESX86), false, L""},
        {L"common files", ShellFolder(CSIDL_PROGRAM_FILES_COMMON), false, L""},
        {L"common files x86", ShellFolder(CSIDL_PROGRAM_FILES_COMMONX86), false, L""},
    };
    // The call fails where Windows has no 32-bit subsystem, and the row is then left out.
    wchar_t wow64[MAX_PATH];
    if (GetSystemWow64DirectoryW(wow64, MAX_PATH)) cases.push_back({L"32-bit system folder", wow64, false, L""});
    // These variables are not set on every system; an empty value would be refused as not absolute
    // and prove nothing about the folder.
    for (const wchar_t* variable : {L"ProgramW6432", L"CommonProgramW6432"}) {
        std::wstring value = Environment(variable);
        if (!value.empty()) cases.push_back({variable, value, false, L""});
    }
    for (const std::wstring& folder : {ShellFolder(CSIDL_PROGRAM_FILES), ShellFolder(CSIDL_PROGRAM_FILES_COMMON)}) {
        std::wstring alias = ShortName(folder);
        // An alias such as C:\PROGRA~1 leads to the same folder as the long name. Where both are
        // equal, the row would only repeat one from the table.
        if (!alias.empty() && alias != folder) cases.push_back({L"8.3 alias of " + folder, alias, false, L""});
    }
    ExpectVerdicts(safety_, cases);
}

// Three kinds of refusal are told apart by the reason: the protected folder itself, a folder that
// "holds" one, and a path that "lies inside" a profile.
TEST_F(RemovalSafetyTest, UsersProfilesShellFoldersAndTheirAncestorsAreRefused) {
    const std::wstring appData = ShellFolder(CSIDL_APPDATA);
    const std::wstring commonStartMenu = ShellFolder(CSIDL_COMMON_STARTMENU);
    // The row with tolv-nobody needs no such profile: a folder two levels below the users folder
    // is taken to lie in one. A folder directly in the users folder is allowed, as
    // ProductFoldersAreAllowed checks. The parent of C:\Windows is the drive itself, so its reason
    // is the drive root and not "holds".
    std::vector<SafetyCase> cases = {
        {L"users folder", UsersFolder(), false, L""},
        {L"this user's profile", ShellFolder(CSIDL_PROFILE), false, L""},
        {L"this user's profile, backslash", ShellFolder(CSIDL_PROFILE) + L"\\", false, L""},
        {L"desktop", ShellFolder(CSIDL_DESKTOPDIRECTORY), false, L""},
        {L"all-users desktop", ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY), false, L""},
        {L"all-users programs", ShellFolder(CSIDL_COMMON_PROGRAMS), false, L""},
        {L"documents", ShellFolder(CSIDL_PERSONAL), false, L""},
        {L"fonts", ShellFolder(CSIDL_FONTS), false, L""},
        {L"application data", appData, false, L""},
        {L"the folder above application data", PathSyntax::ParentOf(appData), false, L"holds"},
        {L"below a profile", ShellFolder(CSIDL_LOCAL_APPDATA) + L"\\Programs\\Tolvera", false, L"lies inside"},
        {L"the user's own folder in the documents", ShellFolder(CSIDL_PERSONAL) + L"\\Projects", false, L"lies inside"},
        {L"inside a profile the list lacks", UsersFolder() + L"\\tolv-nobody\\Tolvera", false, L"in a profile"},
        {L"two folders above the all-users start menu", PathSyntax::ParentOf(PathSyntax::ParentOf(commonStartMenu)), false,
         L"holds"},
        {L"the folder above the Windows folder", PathSyntax::ParentOf(WindowsFolder()), false, L"drive root"},
        {L"the temporary folder", PathSyntax::ParentOf(folder_.Path()), false, L""},
    };
    // Under Wine the desktop is a link to the home folder: that folder is the desktop too.
    const std::wstring realDesktop = RealFolder(ShellFolder(CSIDL_DESKTOPDIRECTORY));
    if (!realDesktop.empty()) cases.push_back({L"where the desktop really is", realDesktop, false, L""});
    ExpectVerdicts(safety_, cases);
}

// The form of the path decides here, before it matters which folder it names, so the expected
// reasons name the broken rule.
TEST_F(RemovalSafetyTest, PathsThatAreNotPlainAndAbsoluteAreRefused) {
    const std::wstring windows = WindowsFolder();
    // The rows with dot and empty segments start from a folder that is otherwise allowed, so only
    // the added segment can cause the refusal.
    const std::wstring safe = product();
    // "C:Tolvera" depends on the current folder of drive C:, so it is not absolute despite its
    // drive letter. Win32 drops a trailing dot or blank, so "C:\Windows." would open C:\Windows.
    // The wildcard rows replace the last letter, giving C:\Window* and C:\Window?.
    ExpectVerdicts(safety_, {
                                {L"empty", L"", false, L"absolute"},
                                {L"relative", L"Tolvera", false, L"absolute"},
                                {L"relative with folders", L"Apps\\Tolvera", false, L"absolute"},
                                {L"rooted without a drive", L"\\Tolvera", false, L"absolute"},
                                {L"drive-relative", L"C:Tolvera", false, L"absolute"},
                                {L"dot-dot segment", safe + L"\\..\\x", false, L"\"..\""},
                                {L"dot-dot at the end", safe + L"\\..", false, L"\"..\""},
                                {L"dot segment", safe + L"\\.\\x", false, L"\".\""},
                                {L"dot-dot with slashes", safe + L"/../x", false, L"\"..\""},
                                {L"empty segment", safe + L"\\\\x", false, L"empty"},
                                {L"trailing dot", windows + L".", false, L"dot or blank"},
                                {L"trailing blank", windows + L" ", false, L"dot or blank"},
                                {L"device path", L"\\\\?\\" + windows, false, L"absolute"},
                                {L"device namespace", L"\\\\.\\C:", false, L"absolute"},
                                {L"wildcard", windows.substr(0, windows.size() - 1) + L"*", false, L"character"},
                                {L"question mark", windows.substr(0, windows.size() - 1) + L"?", false, L"character"},
                                {L"stream", windows + L"::$INDEX_ALLOCATION", false, L"character"},
                            });
}

// The counterpart to the refusals: a policy that refused everything would fail here. Apart from
// the fixture's two folders, the test creates none of these paths, so a path need not exist to be
// allowed. The test's own folder passes although the temporary folder holding it is refused.
TEST_F(RemovalSafetyTest, ProductFoldersAreAllowed) {
    std::vector<SafetyCase> cases = {
        {L"a folder of the test", product(), true, L""},
        {L"the test's own folder", folder_.Path(), true, L""},
        {L"below program files, not there", ShellFolder(CSIDL_PROGRAM_FILES) + L"\\Hollenby\\Tolvera2019", true, L""},
        {L"below common files", ShellFolder(CSIDL_PROGRAM_FILES_COMMON) + L"\\Hollenby", true, L""},
        {L"a folder directly in the users folder", UsersFolder() + L"\\Tolvera", true, L""},
        {L"another drive", L"D:\\Apps\\Tolvera", true, L""},
        {L"on a share", L"\\\\server\\share\\Apps\\Tolvera", true, L""},
        {L"slashes and a trailing one", L"C:/tolv-apps/Tolvera/", true, L""},
    };
    std::wstring alias = ShortName(product());
    // No comparison with the long name is needed, since the folder is allowed under either.
    if (!alias.empty()) cases.push_back({L"8.3 alias of a product folder", alias, true, L""});
    ExpectVerdicts(safety_, cases);
}

TEST_F(RemovalSafetyTest, ShortNamesAreComparedByTheirLongForm) {
    const std::wstring programFiles = ShellFolder(CSIDL_PROGRAM_FILES);
    const std::wstring alias = ShortName(programFiles);
    // Without a short name the comparison would be between equal strings, so the test reports
    // itself skipped instead of passing.
    if (alias.empty() || alias == programFiles) GTEST_SKIP() << "no 8.3 name for " << ToUtf8(programFiles);
    EXPECT_EQ(RemovalSafety::Normalize(alias), programFiles);
    // The part that exists is expanded and the rest is kept as it stands: C:\PROGRA~1\Not
    // There\Either becomes C:\Program Files\Not There\Either.
    EXPECT_EQ(RemovalSafety::Normalize(alias + L"\\Not There\\Either"), programFiles + L"\\Not There\\Either");
}

// Profiles that only the profile list knows, with a variable in their paths; the first of them
// is the list's first entry. What lies in a profile is a user's, also under its short name.
TEST(RemovalSafetyProfileList, EveryListedProfileAndWhatItHoldsIsProtected) {
    // The process id makes the registry names and folder names this run's own.
    const std::wstring id = std::to_wstring(GetCurrentProcessId());
    // Ends in a backslash so that a profile's name can be appended directly; opening the list
    // itself needs it cut off again.
    const std::wstring listKey = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\";
    const std::wstring drive = Environment(L"SystemDrive");
    struct Profile {
        std::wstring sid;
        std::wstring name;
    };
    // "S-1-5-0" comes before every real profile's name ("S-1-5-18" and up).
    const Profile profiles[] = {{L"S-1-5-0-" + id, L"tolv-first-profile-" + id}, {L"S-1-5-21-0-0-0-7" + id, L"tolv-profile-" + id}};
    for (const Profile& profile : profiles) {
        UniqueRegKey key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (listKey + profile.sid).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                  key.Put(), nullptr),
                  ERROR_SUCCESS);
        // Written unexpanded, so the profile is protected only if the policy expands the variable
        // before it compares paths.
        const std::wstring value = L"%SystemDrive%\\" + profile.name;
        // The size is in bytes and includes the terminating null, as the registry expects for
        // string data.
        RegSetValueExW(key.Get(), L"ProfileImagePath", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    wchar_t first[256] = L"";
    {
        // Reads the entry at index 0 while the test's profiles are still listed. The block closes
        // the key again before the entries are deleted.
        UniqueRegKey list;
        DWORD length = 256;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, listKey.substr(0, listKey.size() - 1).c_str(), 0, KEY_READ, list.Put()) == ERROR_SUCCESS)
            RegEnumKeyExW(list.Get(), 0, first, &length, nullptr, nullptr, nullptr, nullptr);
    }
    const std::wstring longProfile = drive + L"\\" + profiles[1].name;
    // Only an existing folder can have a short name. The first profile gets no folder, so it has
    // to be protected from the list alone.
    CreateDirectoryW(longProfile.c_str(), nullptr);
    const std::wstring alias = ShortName(longProfile);
    // Must be built while the entries are in the registry. They are deleted right afterwards,
    // before the checks, so the verdicts below rest on what the constructor collected.
    RemovalSafety safety;
    for (const Profile& profile : profiles) RegDeleteTreeW(HKEY_LOCAL_MACHINE, (listKey + profile.sid).c_str());
    // Confirms that the first profile really stood at index 0; otherwise the test would not show
    // that the list's first entry is read.
    EXPECT_EQ(std::wstring(first), profiles[0].sid) << "the profile list's first entry";

    std::vector<SafetyCase> cases;
    for (const Profile& profile : profiles) {
        const std::wstring folder = drive + L"\\" + profile.name;
        // The reason must contain the entry's own name, which shows that this entry caused the
        // refusal and not another protected folder.
        cases.push_back({L"the listed profile", folder, false, profile.sid});
        cases.push_back({L"the listed profile, other case", drive + L"\\" + Upper(profile.name), false, profile.sid});
        cases.push_back({L"a folder in the listed profile", folder + L"\\Tolvera", false, L"lies inside"});
        // The path begins with the same letters but its segment ends in "2", so it is another
        // folder and stays allowed.
        cases.push_back({L"a folder beside the listed profile", folder + L"2\\Tolvera", true, L""});
    }
    if (!alias.empty() && alias != longProfile)
        cases.push_back({L"a folder in the listed profile, by its 8.3 name", alias + L"\\Not There\\x", false, profiles[1].sid});
    ExpectVerdicts(safety, cases);
    // Comes last because the alias leads to the long name only while the folder exists.
    RemoveDirectoryW(longProfile.c_str());
}

// The rule itself on a list of two folders: every entry counts, the first too; names match
// whole segments; a profile protects what it holds, but not inside the temporary folder.
TEST(RemovalSafetyRule, ListedFoldersProtectThemselvesTheirHoldersAndAProfilesContent) {
    const std::wstring base = L"C:\\tolv-rule";
    const std::wstring windows = base + L"\\Windows";
    const std::wstring profile = base + L"\\Profile";
    // The first argument lists the protected folders and how far each protects, the second the
    // folders excepted from a profile's protection. With Reach::Folder, Windows\Tolvera is
    // allowed; with Reach::Content, Profile\Documents\Work is refused. Both kinds refuse
    // C:\tolv-rule, which holds them. Profile\Temp\tolv-x lies in the profile, but the exception
    // lets it through.
    const RemovalSafety safety({{windows, L"the first folder", RemovalSafety::ProtectedFolder::Reach::Folder},
                                {profile, L"the profile", RemovalSafety::ProtectedFolder::Reach::Content}},
                               {profile + L"\\Temp"});
    ExpectVerdicts(safety, {
                               {L"the first entry", windows, false, L"is the first folder"},
                               {L"the first entry, other case", Upper(windows), false, L"first folder"},
                               {L"the folder holding both", base, false, L"holds"},
                               {L"a name that only starts like the first", windows + L"2", true, L""},
                               {L"inside the first (not a profile)", windows + L"\\Tolvera", true, L""},
                               {L"the second entry", profile, false, L"is the profile"},
                               {L"inside the profile", profile + L"\\Documents\\Work", false, L"lies inside the profile"},
                               {L"a name that only starts like the profile", profile + L"s\\Work", true, L""},
                               {L"inside the profile's temporary folder", profile + L"\\Temp\\tolv-x", true, L""},
                           });
}

// A link made on the Unix side (ln -s, by the suite's fixture) to the Windows folder is taken
// for where it leads.
TEST(RemovalSafetyLinks, ALinkToAProtectedFolderIsThatFolder) {
    const std::wstring link = Environment(L"SystemDrive") + L"\\tolv-link-to-windows";
    // Stops the test when the link is missing, so the verdicts are not drawn from a path that
    // leads nowhere.
    ASSERT_NE(GetFileAttributesW(link.c_str()), INVALID_FILE_ATTRIBUTES) << "the fixture makes " << ToUtf8(link);
    RemovalSafety safety;
    // The second row has the link in the middle of the path: it must be followed there too, so
    // that system32 below it is recognized as the system folder.
    ExpectVerdicts(safety, {{L"the link", link, false, L"Windows folder"},
                            {L"the system folder through the link", link + L"\\system32", false, L"system folder"}});
}
}  // namespace
