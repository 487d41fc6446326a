// Setup.exe /check on copies of the sample medium: the report it gives through a pipe and in
// its diagnostic log, its exit code, and that it starts, installs and writes nothing.
#include "framework/UniqueResource.h"
#include "MachineSnapshot.h"
#include "SampleMediumTest.h"
#include "SetupRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {
// The two exit codes the tests expect of a check. Setup.ini values that fell back to a default
// still end with kComplete; a missing file, or a package Windows Installer cannot open, ends with
// kIncomplete.
constexpr DWORD kComplete = 0;
constexpr DWORD kIncomplete = 1603;

struct CheckResult {
    // Starts as neither expected code, so a result that was never filled in matches neither
    // kComplete nor kIncomplete.
    DWORD exitCode = ~0u;
    std::vector<std::wstring> lines;  // what the check wrote to its standard output

    // Compares whole lines as they were printed: an indented line matches only with its two
    // leading spaces, which Section() strips.
    bool Has(const std::wstring& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    bool HasStarting(const std::wstring& start) const {
        // rfind with position 0 can match only at the start of the line, so this is a prefix test.
        return std::any_of(lines.begin(), lines.end(), [&](const std::wstring& line) { return line.rfind(start, 0) == 0; });
    }
    // The lines after the section's heading up to the next line that is not indented.
    std::vector<std::wstring> Section(const std::wstring& heading) const {
        // Stays empty both when the heading is absent and when nothing indented follows it. A
        // caller that goes on to check that something is not listed must therefore rule out an
        // empty section first.
        std::vector<std::wstring> section;
        auto at = std::find(lines.begin(), lines.end(), heading);
        // The end iterator must not be advanced, hence the test before stepping past the heading.
        // An empty line also ends the section. Two spaces are cut from each line, so deeper
        // indentation stays visible in the result.
        for (at = at == lines.end() ? at : at + 1; at != lines.end() && at->rfind(L"  ", 0) == 0; ++at)
            section.push_back(at->substr(2));
        return section;
    }
    std::wstring Text() const {
        // Puts the report back together for failure messages, and for searches that do not care
        // which line holds the text.
        std::wstring text;
        for (const std::wstring& line : lines) text += line + L"\n";
        return text;
    }
};

// The check's report comes through a pipe as its standard output.
CheckResult RunWithPipe(const std::wstring& commandLine) {
    // The output is decoded from UTF-8 before it is split, so the lines compare directly with the
    // wide literals in the tests.
    PipedRun run = RunWithOutputPipe(commandLine);
    CheckResult result;
    result.exitCode = run.exitCode;
    result.lines = SplitLines(FromUtf8(run.output));
    return result;
}

// Every file below the folder with its size and last write time.
void ListTree(const std::wstring& folder, std::set<std::wstring>& entries) {
    // Adds to the caller's set without clearing it, so several trees can be gathered in one set
    // and compared at once. Subfolders get an entry of their own before their contents are listed;
    // the starting folder gets none. The recursion relies on ForEachEntry not handing over "." and
    // "..".
    ForEachEntry(folder, [&](const WIN32_FIND_DATAW& entry) {
        std::wstring path = folder + L"\\" + entry.cFileName;
        entries.insert(path + L" " + std::to_wstring(entry.nFileSizeLow) + L" " + std::to_wstring(entry.ftLastWriteTime.dwLowDateTime));
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ListTree(path, entries);
    });
}

// Runs the check on the fixture's own copy, medium_, which a test may edit or thin out. Tests
// whose cases damage files make a new MediumCopy for each case instead, since a removed file would
// still be gone in the next one.
class MediumCheckTest : public SampleMediumTest {
protected:
    MediumCheckTest() : SampleMediumTest(L"check") {}

    // Both paths are quoted because they may hold spaces. LOG= sends the diagnostic log to
    // LogPath(), so runs made with this command line share one log file.
    std::wstring CommandLine(const std::wstring& arguments) const {
        return Quote(medium_.File(L"Setup.exe")) + L" " + arguments + L" LOG=" + Quote(LogPath());
    }
    CheckResult Check() { return RunWithPipe(CommandLine(L"/check")); }
    // The sample Setup.ini with one text replaced.
    void EditSetupIni(const std::string& from, const std::string& to) const {
        // Reads the untouched sample each time, not the copy's current Setup.ini, so a second call
        // replaces the first edit instead of adding to it. Only the first occurrence of the text
        // is replaced, and it must match byte for byte, line ends included. When it is not found
        // the assertion leaves this helper alone: the calling test goes on with the Setup.ini it
        // had.
        std::string ini = ReadBytes(MediumFolder() + L"\\Setup.ini");
        size_t at = ini.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        medium_.WriteSetupIni(ini.replace(at, from.size(), to));
    }
};

TEST_F(MediumCheckTest, SampleMediumIsCompleteAndTheReportListsWhatItFound) {
    // One run supplies everything below: the component list, the files for each build, both plans
    // and the log.
    CheckResult check = Check();
    ASSERT_EQ(check.exitCode, kComplete) << ToUtf8(check.Text());
    EXPECT_EQ(check.lines.front(), L"Medium check of \"" + medium_.Path() + L"\"");
    EXPECT_EQ(check.lines.back(), L"Result: the medium is complete");
    EXPECT_TRUE(check.Has(L"Setup.ini values that fell back to a default: none"));
    // The whole section is compared, so a further component, a changed order or a changed default
    // selection fails here.
    EXPECT_EQ(check.Section(L"Components: 3"),
              (std::vector<std::wstring>{
                  L"sub1 \"Drawing converter\": files\\doconv_setup.exe; check 1 (selected), enable 1",
                  L"sub2 \"Symbol library\": Msi\\symbols.msi; check 1 (selected), enable 1",
                  L"sub3 \"Sample drawings\": files\\samples_setup.exe, Msi\\samples_extra.msi; check 0 (not selected), enable 1",
              }));

    // Every build the start-up lets through, each with its own programs and packages.
    struct Expected {
        std::wstring heading;
        // Matched at the start of a line, which is why these begin with "found: " and may stop
        // before the line's end.
        std::vector<const wchar_t*> present;
        // Matched anywhere in a line, so a bare name or ending is enough: "_x64.exe" rules out
        // every 64-bit program at once. The names are exact enough not to hit their counterparts:
        // "msxml6.msi" does not occur in "msxml6_x64.msi", nor "WriteRegister.exe" in
        // "WriteRegister_x64.exe".
        std::vector<const wchar_t*> absent;
    } builds[] = {
        {L"32-bit product on 64-bit Windows (Setup.ini's build on this Windows):",
         {L"found: Msi\\vcredist_x86_10.exe (program", L"found: Msi\\vcredist_x64_10.exe (program",
          L"found: Msi\\msxml6.msi (package \"Sample XML Parser 6\" 6.0.0 {757F6510-DCD0-4E53-9CC5-943C5414C140}",
          L"found: files\\kvrinst_x86.exe (program", L"found: files\\WriteRegister.exe (program"},
         {L"Msi\\msxml6_x64.msi", L"kvrinst_x64.exe", L"WriteRegister_x64.exe"}},
        {L"32-bit product on 32-bit Windows:",
         {L"found: Msi\\vcredist_x86_10.exe (program", L"found: Msi\\msxml6.msi (package"},
         {L"vcredist_x64_10.exe", L"msxml6_x64.msi", L"_x64.exe"}},
        {L"64-bit product on 64-bit Windows:",
         {L"found: Msi\\vcredist_x64_10.exe (program", L"found: Msi\\msxml6_x64.msi (package \"Sample XML Parser 6 (64-bit)\"",
          L"found: files\\kvrinst_x64.exe (program", L"found: files\\WriteRegister_x64.exe (program"},
         {L"vcredist_x86_10.exe", L"msxml6.msi", L"kvrinst_x86.exe", L"WriteRegister.exe"}},
    };
    // Line beginnings expected under all three headings. sub3's files belong here although
    // Setup.ini does not select it: the file list covers what a user could choose, while the plans
    // further down cover only what is selected.
    const wchar_t* everyBuild[] = {
        L"found: Msi\\WindowsInstaller-KB893803-v2-x86.exe (program; wizard install; only where Windows Installer is not registered)",
        L"found: files\\tolv_global.exe (program; wizard install, quiet install)",
        L"found: files\\tolv_local.exe (program; wizard install, quiet install)",
        L"found: files\\doconv_setup.exe (program; wizard install, quiet install; component sub1 \"Drawing converter\")",
        L"found: Msi\\symbols.msi (package \"Tolvera 2019 Symbol Library\"",
        L"found: files\\samples_setup.exe (program; wizard install, quiet install; component sub3 \"Sample drawings\", not selected",
        L"found: Msi\\samples_extra.msi (package \"Tolvera 2019 Extra Sample Drawings\"",
        L"found: files\\tolv_help.exe (program; wizard install, quiet install)",
        L"found: files\\tolv_encryption.exe (program; wizard install, quiet install)",
        L"found: Setup.exe (setup file", L"found: IntallerRes.dll (setup file; wizard install, quiet install, removal",
        L"found: TUninstall.exe (setup file; wizard install, quiet install, removal", L"found: Setup.ini (setup file",
    };
    for (const Expected& build : builds) {
        std::vector<std::wstring> section = check.Section(build.heading);
        // With an empty section all the "absent" checks would pass, so a heading that is not found
        // stops the test here and prints the report.
        ASSERT_FALSE(section.empty()) << ToUtf8(build.heading) << "\n" << ToUtf8(check.Text());
        auto has = [&](const wchar_t* text, bool atStart) {
            return std::any_of(section.begin(), section.end(), [&](const std::wstring& line) {
                return atStart ? line.rfind(text, 0) == 0 : line.find(text) != std::wstring::npos;
            });
        };
        for (const wchar_t* line : build.present) EXPECT_TRUE(has(line, true)) << ToUtf8(build.heading) << ": " << ToUtf8(line);
        for (const wchar_t* line : everyBuild) EXPECT_TRUE(has(line, true)) << ToUtf8(build.heading) << ": " << ToUtf8(line);
        for (const wchar_t* name : build.absent) EXPECT_FALSE(has(name, false)) << ToUtf8(build.heading) << ": " << ToUtf8(name);
    }
    // The fourth combination has no section of files, just this one line, and so is not among the
    // builds above.
    EXPECT_TRUE(check.Has(L"64-bit product on 32-bit Windows: refused by start-up before anything is started or copied"));

    // The plans it checked, step by step with their files: what an installation would run here.
    const std::wstring destination = L"\"C:\\Program Files (x86)\\Hollenby\\Tolvera2019\"";
    // Shared endings of the plan's lines. The runtime packages accept one exit code more than the
    // other programs, 1638, and carry their own arguments, so they need a separate text.
    const std::wstring runs = L"; succeeds with exit code 0, 3010 or 1641; fatal";
    const std::wstring runtime = L" -q -norestart (found); succeeds with exit code 0, 3010, 1641 or 1638; fatal";
    // Compared as a whole, so the numbering, the order and the count of steps all matter: a step
    // added to the quiet install moves every later number. Both runtimes appear because the plan
    // is for the 32-bit product on a 64-bit Windows. samples_setup.exe and samples_extra.msi do
    // not, because sub3 has check 0.
    const std::vector<std::wstring> quietPlan = {
        L"1. write the setup registry key",
        L"2. record and make the destination: " + destination + L"; fatal",
        L"3. run hidden: Msi\\vcredist_x86_10.exe" + runtime,
        L"4. run hidden: Msi\\vcredist_x64_10.exe" + runtime,
        L"5. install the package: Msi\\msxml6.msi (found); fatal",
        L"6. run: files\\tolv_global.exe -passive -norestart (found)" + runs,
        L"7. run: files\\tolv_local.exe -passive -norestart (found)" + runs,
        L"8. run: files\\doconv_setup.exe -passive -norestart (found)" + runs,
        L"9. install the package: Msi\\symbols.msi (found); a failure is a warning",
        L"10. run: files\\tolv_help.exe -passive -norestart (found)" + runs,
        L"11. run: files\\tolv_encryption.exe -passive -norestart (found)" + runs,
        L"12. run the side component's installer: files\\kvrinst_x86.exe /S /D=C:\\Program Files (x86)\\Hollenby\\Tolvera2019 "
        L"(found); a failure is a warning",
        L"13. copy into the destination: Setup.exe, IntallerRes.dll, TUninstall.exe as TUninstall, Setup.ini; fatal",
        L"14. write install.manifest; fatal",
        L"15. copy dwgthumb.dll to the common files folder and register it; fatal",
        L"16. check that install.log holds every entry; fatal",
        L"17. run from the destination, hidden: tolv.exe -Regserver -nologo; skipped where it is missing, an error code "
        L"is a warning; fatal where it cannot start",
        L"18. run hidden with the product properties: files\\WriteRegister.exe (found)" + runs,
        L"19. write the uninstall entry",
        L"20. check that install.log holds every entry; fatal",
        L"21. write install.manifest; fatal",
        L"22. keep the digest of install.log; fatal",
        L"23. delete an uninst.exe the installation wrote",
    };
    // Part of both plan headings and matched to the letter. It names the state the plan was made
    // for, so the test needs a machine where Windows Installer is registered and the product is
    // not yet installed.
    const std::wstring planFacts = L" on this Windows (fresh install into the destination of Setup.ini, its components; Windows "
                                   L"Installer registered):";
    EXPECT_EQ(check.Section(L"Plan of the quiet install" + planFacts), quietPlan) << ToUtf8(check.Text());
    // The wizard's plan differs where the wizard differs: the parser package may fail, the
    // usage tool runs, and the settings tool waits for the finish page.
    const std::vector<std::wstring> wizardPlan = check.Section(L"Plan of the wizard install" + planFacts);
    // Searches inside the line, so the step numbers, which differ from the quiet plan's, need not
    // be known. The two expected steps below also prove that the plan was found; without them the
    // two unwanted ones would be missing from an empty plan as well.
    auto listed = [&](const std::wstring& text) {
        return std::any_of(wizardPlan.begin(), wizardPlan.end(), [&](const std::wstring& line) { return line.find(text) != std::wstring::npos; });
    };
    EXPECT_TRUE(listed(L"install the package: Msi\\msxml6.msi (found); a failure is not fatal")) << ToUtf8(check.Text());
    EXPECT_TRUE(listed(L"run from the destination, hidden: DaveVarivezid.exe;")) << ToUtf8(check.Text());
    EXPECT_FALSE(listed(L"WriteRegister")) << ToUtf8(check.Text());
    EXPECT_FALSE(listed(L"write the setup registry key")) << ToUtf8(check.Text());
    // HasStarting() sees the printed lines, so the two spaces of indentation belong to the text
    // here.
    EXPECT_TRUE(check.HasStarting(L"  tolv.exe (wizard install, quiet install, removal;"));
    EXPECT_TRUE(check.HasStarting(L"  msiexec.exe (removal;"));

    // The diagnostic log holds the same report, line for line, and says how the run ended.
    const std::string log = DiagnosticLog();
    // Each line is looked for with its "check: " prefix and its CRLF, so a line cut short or run
    // together with the next does not count. Indentation is kept, which gives "check:   missing:
    // ..." three spaces after the colon.
    for (const std::wstring& line : check.lines)
        EXPECT_NE(log.find("check: " + ToUtf8(line) + "\r\n"), std::string::npos) << ToUtf8(line);
    EXPECT_NE(log.find("outcome: medium check: complete"), std::string::npos);
    EXPECT_EQ(log.find("mode:"), std::string::npos);
}

TEST_F(MediumCheckTest, MissingFilesAndBrokenPackagesAreNamed) {
    // A file that exists under the right name but is no Windows Installer package, to tell "not a
    // package" from "missing".
    const std::wstring notAPackage = BuildFolder() + L"\\test-packages\\notapackage.msi";
    struct Case {
        std::vector<const wchar_t*> removed;
        std::vector<const wchar_t*> noPackages;
        // Beginnings of the expected lines in the order of the report, not of the removal: the
        // first case removes tolv_help.exe first, yet msxml6.msi is listed first.
        std::vector<std::wstring> lacking;
        std::vector<const wchar_t*> folders = {};  // a folder stands where the file should be
    } cases[] = {
        {{L"files\\tolv_help.exe", L"Msi\\msxml6.msi"}, {}, {L"missing: Msi\\msxml6.msi", L"missing: files\\tolv_help.exe"}},
        // A component's package, not selected by Setup.ini, is checked all the same.
        {{}, {L"Msi\\samples_extra.msi"}, {L"not a package: Msi\\samples_extra.msi (Windows Installer cannot open it, error "}},
        // A file only the 64-bit product needs: the medium serves both builds.
        {{L"files\\kvrinst_x64.exe"}, {}, {L"missing: files\\kvrinst_x64.exe"}},
        // A folder of the program's name is no program.
        {{}, {}, {L"missing: files\\tolv_encryption.exe"}, {L"files\\tolv_encryption.exe"}},
    };
    for (const Case& test : cases) {
        MediumCopy medium(L"check-lacking");
        for (const wchar_t* file : test.removed) medium.Remove(file);
        for (const wchar_t* file : test.noPackages) medium.Replace(file, notAPackage);
        for (const wchar_t* file : test.folders) {
            // The file has to go first, because a folder cannot be created under a name already in
            // use.
            medium.Remove(file);
            ASSERT_TRUE(CreateDirectoryW(medium.File(file).c_str(), nullptr)) << ToUtf8(file);
        }
        CheckResult check = RunWithPipe(Quote(medium.File(L"Setup.exe")) + L" /check");
        EXPECT_EQ(check.exitCode, kIncomplete) << ToUtf8(check.Text());
        // The heading contains the count, so it is built from the case: two entries give "2 files
        // to mend:", one gives "1 file to mend:". With any other count in the report the section
        // is not found and comes back empty.
        std::wstring heading = L"Result: the medium is incomplete, " + std::to_wstring(test.lacking.size()) +
                               (test.lacking.size() == 1 ? L" file" : L" files") + L" to mend:";
        std::vector<std::wstring> lacking = check.Section(heading);
        // Must stop the test on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(lacking.size(), test.lacking.size()) << ToUtf8(check.Text());
        for (size_t i = 0; i < lacking.size(); ++i)
            EXPECT_EQ(lacking[i].rfind(test.lacking[i], 0), 0u) << ToUtf8(lacking[i]);
    }
}

TEST_F(MediumCheckTest, SetupIniValuesThatFellBackAreNamed) {
    struct Case {
        // The text must occur in the sample as written. "check=0\nenable=1\n" hits sub3, the only
        // component that is not selected; replacing it with "check=x\n" spoils one value and drops
        // the other, which gives two fallbacks from one edit.
        std::string from;
        std::string to;
        // Full lines, in report order. Without [packnum] the count becomes 0, and the sections it
        // no longer covers are reported through the first of them, [sub1], alone.
        std::vector<std::wstring> fallbacks;
        const wchar_t* components;
    } cases[] = {
        {"[packnum]\ncount=3\n", "",
         {L"[packnum] count: not in Setup.ini, 0 used", L"[sub1]: in Setup.ini but not read, [packnum] count is 0"},
         L"Components: 0"},
        {"COMPANYNAME=Hollenby\nVERSION=18.0\n", "COMPANYNAME=\n",
         {L"[SETUP] COMPANYNAME: empty, \"Hollenby\" used", L"[SETUP] VERSION: not in Setup.ini, \"18.0\" used"},
         L"Components: 3"},
        {"NUM=1\n", "NUM=abc\n", {L"[SETUP] NUM: \"abc\" is not a number, 0 used"}, L"Components: 3"},
        {"[x64]\nSETUP_DEST=C:\\Program Files (x86)\\Hollenby\\Tolvera2019\n", "",
         {L"[x64] SETUP_DEST: not in Setup.ini, \"C:\\Program Files (x86)\\Hollenby\\Tolvera2019\" used (read for the "
          L"32-bit product on 64-bit Windows)"},
         L"Components: 3"},
        {"check=0\nenable=1\n", "check=x\n",
         {L"[sub3] check: \"x\" is not a number, 0 used", L"[sub3] enable: not in Setup.ini, 1 used"}, L"Components: 3"},
    };
    for (const Case& test : cases) {
        // Each edit starts again from the sample, so the cases can share medium_ without
        // influencing each other.
        EditSetupIni(test.from, test.to);
        CheckResult check = Check();
        // Defaults are reported, not failures: the medium itself is whole.
        EXPECT_EQ(check.exitCode, kComplete) << ToUtf8(check.Text());
        // The count in the heading comes from the case as well: one fallback too many or too few
        // changes the heading, and the comparison then fails against an empty section.
        EXPECT_EQ(check.Section(L"Setup.ini values that fell back to a default: " + std::to_wstring(test.fallbacks.size())),
                  test.fallbacks)
            << ToUtf8(check.Text());
        EXPECT_TRUE(check.Has(test.components)) << ToUtf8(check.Text());
    }
}

TEST_F(MediumCheckTest, NoSetupIniIsReportedWithoutABox) {
    medium_.Remove(L"Setup.ini");
    CheckResult check = Check();
    EXPECT_EQ(check.exitCode, kIncomplete);
    EXPECT_TRUE(check.HasStarting(L"no Setup.ini: \"" + medium_.File(L"Setup.ini") + L"\" does not exist")) << ToUtf8(check.Text());
    EXPECT_EQ(check.Section(L"Result: the medium is incomplete, 1 file to mend:"), (std::vector<std::wstring>{L"missing: Setup.ini"}));
    // A message box would wait for somebody to close it, which a check run from a script cannot
    // afford; the log is searched for the trace of one.
    EXPECT_EQ(DiagnosticLog().find("box shown"), std::string::npos) << DiagnosticLog();
}

// A person who starts the check is often no administrator, and another setup may be running:
// the check runs before those start-up checks, starts nothing and changes nothing on the machine.
TEST_F(MediumCheckTest, StartsNothingWritesNothingAndNeedsNoRights) {
    medium_.Remove(L"files\\tolv_help.exe");  // an incomplete medium: nothing may try to mend it
    // Held by this thread until the test ends, so both checks below run while another setup seems
    // to be active.
    UniqueHandle otherSetup(CreateMutexW(nullptr, TRUE, L"Tolvera2019"));
    ASSERT_TRUE(otherSetup);
    MachineSnapshot before = MachineSnapshot::Take();
    wchar_t windows[MAX_PATH] = L"";
    GetWindowsDirectoryW(windows, MAX_PATH);
    // Windows Installer keeps its copies of installed packages in this folder, so an installation
    // would leave a new file there.
    const std::wstring installerCache = std::wstring(windows) + L"\\Installer";
    std::set<std::wstring> filesBefore, filesAfter;
    ListTree(medium_.Path(), filesBefore);
    ListTree(installerCache, filesBefore);

    // The first check runs with the rights of the test itself, the second through RunLimited.exe,
    // which has to pass on the check's exit code for the comparison below to hold. Both write to
    // the same log.
    EXPECT_EQ(Check().exitCode, kIncomplete);
    ChildProcess limited;
    ASSERT_TRUE(limited.Start(Quote(BinFolder() + L"\\RunLimited.exe") + L" " + CommandLine(L"/check")));
    ASSERT_TRUE(limited.Wait(30000));
    EXPECT_EQ(limited.ExitCode(), kIncomplete);

    MachineSnapshot after = MachineSnapshot::Take();
    // Read before the file is deleted, because the log is examined further down. The deletion in
    // turn comes before the second listing, so that the one file the check may write does not
    // count as a change.
    const std::string log = DiagnosticLog();
    DeleteFileW(LogPath().c_str());  // the report's own file
    ListTree(medium_.Path(), filesAfter);
    ListTree(installerCache, filesAfter);
    EXPECT_EQ(filesAfter, filesBefore);
    // A difference in one direction shows only what was added, so the second comparison is needed
    // to notice what disappeared.
    EXPECT_EQ(after.Minus(before), std::vector<std::wstring>{});
    EXPECT_EQ(before.Minus(after), std::vector<std::wstring>{});
    EXPECT_EQ(GetFileAttributesW(medium_.File(L"journal.txt").c_str()), INVALID_FILE_ATTRIBUTES) << "a program was started";
    UniqueRegKey setupKey;
    // Opening the key must fail, so a product left installed on the machine also fails this test.
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Hollenby", 0, KEY_READ, setupKey.Put()), ERROR_SUCCESS);

    EXPECT_EQ(log.find("administrator rights"), std::string::npos);
    EXPECT_EQ(log.find("single-instance mutex"), std::string::npos);
    EXPECT_EQ(log.find("box shown"), std::string::npos);
    // Both runs reported the missing program.
    size_t first = log.find("check:   missing: files\\tolv_help.exe");
    ASSERT_NE(first, std::string::npos) << log;
    // The search begins at the last "---- " mark in the log, so the first run's result cannot
    // stand in for the second's. Without any mark rfind gives npos, and the search from there
    // finds nothing.
    EXPECT_NE(log.find("check: Result: the medium is incomplete", log.rfind("---- ")), std::string::npos);
}

// The check's list for this machine's build against what a real quiet install starts (the
// programs' journal) and installs (the packages in its diagnostic log), every component selected.
TEST_F(MediumCheckTest, ListMatchesWhatTheQuietInstallStartsAndInstalls) {
    // Selects sub3, the one component the sample leaves out, so that its program and its package
    // are installed too.
    EditSetupIni("check=0\nenable=1\n", "check=1\nenable=1\n");
    CheckResult check = Check();
    ASSERT_EQ(check.exitCode, kComplete) << ToUtf8(check.Text());
    std::vector<std::wstring> listedPrograms, listedPackages;
    for (const std::wstring& line : check.Section(L"32-bit product on 64-bit Windows (Setup.ini's build on this Windows):")) {
        // The path lies between "found: " (7 characters) and the first " (". For "found:
        // files\tolv_help.exe (program; ..." that bracket is at 26, so substr(7, 19) gives
        // "files\tolv_help.exe".
        size_t open = line.find(L" (");
        ASSERT_EQ(line.rfind(L"found: ", 0), 0u) << ToUtf8(line);
        ASSERT_NE(open, std::wstring::npos) << ToUtf8(line);
        // Searched from the bracket on, so only the remark counts and not the path. This drops
        // what only the wizard runs, such as the Windows Installer update.
        if (line.find(L"quiet install", open) == std::wstring::npos) continue;
        std::wstring path = line.substr(7, open - 7);
        // Both remarks are exactly 10 characters long, the length compare() is given. Setup's own
        // files, marked "(setup file", match neither and are left out, as they are copied rather
        // than started or installed.
        if (line.compare(open, 10, L" (program;") == 0) listedPrograms.push_back(path);
        if (line.compare(open, 10, L" (package ") == 0) listedPackages.push_back(path);
    }

    // Beside the medium's folder, not in it, and with a space in the name, so TARGETDIR must be
    // quoted.
    const std::wstring target = medium_.Path() + L"-tolv target";
    RemoveSampleProduct(target);
    // A log of its own, so the packages are read from the installation's entries and not from the
    // check's report.
    const std::wstring installLog = medium_.File(L"quiet.log");
    EXPECT_EQ(RunAndWait(Quote(medium_.File(L"Setup.exe")) + L" quiet=1 TARGETDIR=" + Quote(target) + L" LOG=" + Quote(installLog),
                         240000),
              0u);
    RemoveSampleProduct(target);

    // Vectors are equal only with the same entries in the same order, so the check must list the
    // programs in the order the journal gives them, each as often as it was started.
    EXPECT_EQ(journal_.ProgramsBelow(medium_.Path()), listedPrograms);
    EXPECT_EQ(PackagesInstalledBelow(medium_.Path(), installLog), listedPackages);
    // Pins the packages by name, so two lists that are equally empty or equally short do not pass.
    EXPECT_EQ(listedPackages, (std::vector<std::wstring>{L"Msi\\msxml6.msi", L"Msi\\symbols.msi", L"Msi\\samples_extra.msi"}));
}
}  // namespace

namespace {
// Runs in the 32-bit prefix only: the report marks the build Setup.ini asks for on this Windows,
// also the one start-up refuses here.
TEST(Win32Windows, MediumCheckMarksSetupIniBuildOnThisWindows) {
    SYSTEM_INFO info{};
    // Gives the real processor architecture even to a 32-bit process on a 64-bit Windows, where
    // GetSystemInfo would report x86 and let the test run on the wrong system.
    GetNativeSystemInfo(&info);
    ASSERT_EQ(info.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_INTEL) << "this test needs a 32-bit Windows";
    const std::wstring mark = L" (Setup.ini's build on this Windows)";
    struct Case {
        const char* wow64;
        // Both are whole lines for Has(). The mark goes before the colon, and on a refused build
        // the reason follows on the same line, so the colon ends the line only for the build that
        // is allowed.
        std::wstring marked;
        std::wstring unmarked;
    } cases[] = {
        {"WOW64=0", L"32-bit product on 32-bit Windows" + mark + L":",
         L"64-bit product on 32-bit Windows: refused by start-up before anything is started or copied"},
        {"WOW64=1", L"64-bit product on 32-bit Windows" + mark + L": refused by start-up before anything is started or copied",
         L"32-bit product on 32-bit Windows:"},
    };
    for (const Case& test : cases) {
        MediumCopy medium(L"check-win32");
        std::string ini = ReadBytes(MediumFolder() + L"\\Setup.ini");
        // 7 is the length of "WOW64=0". The first case puts the same text back and so tests the
        // sample's own setting.
        ini.replace(ini.find("WOW64=0"), 7, test.wow64);
        medium.WriteSetupIni(ini);
        CheckResult check = RunWithPipe(Quote(medium.File(L"Setup.exe")) + L" /check");
        // A build that start-up refuses on this Windows does not make the medium incomplete, so
        // the second case ends with the same code.
        EXPECT_EQ(check.exitCode, kComplete) << ToUtf8(check.Text());
        EXPECT_TRUE(check.Has(test.marked)) << ToUtf8(check.Text());
        EXPECT_TRUE(check.Has(test.unmarked)) << ToUtf8(check.Text());
        // Both builds' destinations on a 32-bit Windows lie below "Program Files".
        EXPECT_NE(check.Text().find(L"destination \"C:\\Program Files\\Hollenby\\Tolvera2019\""), std::wstring::npos);
    }
}
}  // namespace
