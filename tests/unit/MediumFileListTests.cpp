// The medium check's list of programs and packages against the real install sequence: for each
// build and mode, the worker installs the sample product from a medium copy (every component
// selected) and what it started and installed must be what the list names, in the same order.
#include "app/MediumFileList.h"
#include "config/SetupConfig.h"
#include "config/SetupEnvironment.h"
#include "engine/InstallThread.h"
#include "engine/ProgressMessages.h"
#include "framework/DiagnosticLog.h"
#include "ProgressRecorder.h"
#include "SampleProduct.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <algorithm>

namespace {
using Files = std::vector<std::wstring>;

class MediumFileListSequenceTest : public ::testing::Test {
protected:
    MediumFileListSequenceTest() : medium_(L"list"), journal_(medium_.File(L"journal.txt")) {
        target_ = medium_.Path() + L"-target";
        RemoveSampleProduct(target_);
        SetupFolderPath = medium_.Path();
    }
    ~MediumFileListSequenceTest() override {
        DiagnosticLog::Close();
        RemoveSampleProduct(target_);
        SetupFolderPath.clear();
    }

    // The sample Setup.ini with every component selected, read as start-up reads it.
    void Configure(int wow64, int is64BitOs, int maintenanceChoice) {
        std::string ini = ReadBytes(MediumFolder() + L"\\Setup.ini");
        for (size_t at; (at = ini.find("check=0")) != std::string::npos;) ini.replace(at, 7, "check=1");
        ini.replace(ini.find("WOW64=0"), 7, "WOW64=" + std::to_string(wow64));
        medium_.WriteSetupIni(ini);
        Is64BitOs = is64BitOs;
        ASSERT_EQ(CGlobalUtils::ReadSetupConfigFrom(medium_.File(L"Setup.ini")), 1);
        TargetDir = target_;
        MaintenanceChoice = maintenanceChoice;
        CGlobalUtils::WriteSetupRegistryKey();
    }

    // Runs the worker as the progress page does; its last message.
    UINT RunWorker() {
        ProgressRecorder page;
        CInstallThread* worker = AfxBeginThread<CInstallThread>();
        if (!worker) return 0;
        DWORD id = worker->ThreadId();
        PostThreadMessageW(id, WM_INSTALL_START, 0, reinterpret_cast<LPARAM>(page.Window()));
        EXPECT_TRUE(page.PumpUntil(WM_INSTALL_DONE, WM_INSTALL_FAILED, 180000));
        EXPECT_TRUE(QuitThreadAndWait(*worker, 10000)) << "the worker did not end after its last message";
        std::vector<UINT> messages = page.Drain();
        return messages.empty() ? 0 : messages.back();
    }

    MediumCopy medium_;
    ProgramJournal journal_;
    std::wstring target_;
};

bool WindowsInstallerRegistered() {
    CLSID clsid;
    return SUCCEEDED(CLSIDFromProgID(L"WindowsInstaller.Installer", &clsid));
}

TEST_F(MediumFileListSequenceTest, WizardInstallStartsAndInstallsWhatTheListNames) {
    struct Case {
        int wow64;
        int is64BitOs;
        int maintenanceChoice;
    } cases[] = {{0, 1, kMaintenanceFreshInstall}, {1, 1, kMaintenanceInstallAgain}, {0, 0, kMaintenanceInstallAgain}};
    ASSERT_TRUE(WindowsInstallerRegistered()) << "the Windows Installer update would run too";
    for (const Case& test : cases) {
        SCOPED_TRACE("WOW64 " + std::to_string(test.wow64) + ", 64-bit Windows " + std::to_string(test.is64BitOs) +
                     ", maintenance choice " + std::to_string(test.maintenanceChoice));
        const std::wstring logPath = medium_.File(L"sequence.log");
        DeleteFileW(logPath.c_str());
        DeleteFileW(medium_.File(L"journal.txt").c_str());
        ASSERT_TRUE(DiagnosticLog::Open(logPath));
        Configure(test.wow64, test.is64BitOs, test.maintenanceChoice);
        EXPECT_EQ(RunWorker(), WM_INSTALL_DONE);
        DiagnosticLog::Close();

        const MediumFileList::Build build{test.wow64 != 0, test.is64BitOs != 0, L""};
        Files programs, packages;
        for (const MediumFileList::File& file : MediumFileList::For(build)) {
            if (!(file.uses & MediumFileList::kWizardInstall)) continue;
            // Named by the list with the cases in which they do not run here: Windows Installer is
            // registered, and on a fresh install the finish page runs the settings tool.
            if (file.path == L"Msi\\WindowsInstaller-KB893803-v2-x86.exe") continue;
            if (test.maintenanceChoice == kMaintenanceFreshInstall && file.path.find(L"WriteRegister") != std::wstring::npos) continue;
            if (file.kind == MediumFileList::Kind::Program) programs.push_back(file.path);
            if (file.kind == MediumFileList::Kind::Package) packages.push_back(file.path);
        }
        // Installing again, the side component comes before the sub-installers, as its note says.
        if (test.maintenanceChoice != kMaintenanceFreshInstall) {
            auto side = std::find_if(programs.begin(), programs.end(),
                                     [](const std::wstring& path) { return path.find(L"kvrinst_") != std::wstring::npos; });
            auto global = std::find(programs.begin(), programs.end(), L"files\\tolv_global.exe");
            ASSERT_TRUE(side != programs.end() && global != programs.end());
            std::rotate(global, side, side + 1);
        }
        EXPECT_EQ(journal_.ProgramsBelow(medium_.Path()), programs);
        EXPECT_EQ(PackagesInstalledBelow(medium_.Path(), logPath), packages);
        RemoveSampleProduct(target_);
    }
}

TEST(MediumFileList, EveryComponentItemIsListedWhereTheSequenceLooksForIt) {
    PackageCount = 2;
    Packages.assign(2, PackageEntry{});
    wcscpy(Packages[0].name, L"first");
    wcscpy(Packages[0].package, L"a.msi;b.exe;c.EXE");
    Packages[0].check = 0;
    wcscpy(Packages[1].name, L"second");
    wcscpy(Packages[1].package, L";d.msi");
    Packages[1].check = 1;
    Files components;
    for (const MediumFileList::File& file : MediumFileList::For({false, true, L""}))
        if (file.note.rfind(L"component ", 0) == 0) components.push_back(file.path + L" | " + file.note);
    EXPECT_EQ(components, (Files{L"Msi\\a.msi | component sub1 \"first\", not selected by Setup.ini",
                                 L"files\\b.exe | component sub1 \"first\", not selected by Setup.ini",
                                 L"Msi\\c.EXE | component sub1 \"first\", not selected by Setup.ini",
                                 L"Msi\\;d.msi | component sub2 \"second\""}));
    FreePackages();
    PackageCount = 0;
}
}  // namespace
