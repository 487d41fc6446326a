// A real installation made by the engine's own routines (setup key, shell extension registered
// with regsvr32, uninstall entry, shortcuts, install.log), handed to the real TUninstall.exe
// the way the removal hands it over, and the machine checked afterwards. These tests use the
// common files, desktop and programs folders and the shell extension's class registration.
#include "config/SetupConfig.h"
#include "engine/DestinationRecord.h"
#include "engine/InstallSequence.h"
#include "engine/UninstallRegistration.h"
#include "SampleProduct.h"
#include "texts/LocalizedText.h"
#include "UninstallerTestSupport.h"
#include "texts/ExitCodes.h"

#include <gtest/gtest.h>

namespace {
const wchar_t kShellExtensionClass[] = L"SOFTWARE\\Classes\\CLSID\\{35A20BDF-25B4-4BA7-9FA7-6F855FD66A99}";

std::wstring Id() { return std::to_wstring(GetCurrentProcessId()); }

class UninstallerInstallationTest : public ::testing::Test {
protected:
    UninstallerInstallationTest() : scratch_(L"installation"), keyName_(L"TolvInstKey" + Id()) {
        library_ = scratch_.File(L"IntallerRes.dll");
        EXPECT_TRUE(MakeResourceLibrary(library_, {{1996, keyName_}}));
        // The engine reads its texts from a copy, so the uninstaller's copy stays free to go.
        CopyFileW(library_.c_str(), scratch_.File(L"engine-texts.dll").c_str(), FALSE);
        TextModule = LoadLibraryW(scratch_.File(L"engine-texts.dll").c_str());
        SetupFolderPath = MediumFolder();
        COMPANYNAME = L"HollenbyInst" + Id();
        LANGUAGE.clear();
        WOW64 = 0;
    }
    ~UninstallerInstallationTest() override {
        CleanUp();
        if (TextModule) FreeLibrary(TextModule);
        TextModule = nullptr;
        SetupFolderPath.clear();
    }

    void UseProduct(const std::wstring& productName) {
        ProductName = productName;
        TargetDir = scratch_.File(L"Program Files\\" + productName);
    }
    std::wstring CommonFilesCopy() const { return CommonFilesFolder() + L"\\" + COMPANYNAME; }

    // What an installation leaves: the quiet install's part, and with an entry the wizard's.
    void Install(bool withUninstallEntry) {
        CreateDirectoryW(scratch_.File(L"Program Files").c_str(), nullptr);
        ASSERT_FALSE(PathExists(TargetDir));
        CGlobalUtils::WriteSetupRegistryKey();
        ASSERT_TRUE(DestinationRecord::RecordAndCreateDestination());  // the setup program makes the folder
        const std::wstring payload = MediumFolder() + L"\\files\\payload\\";
        for (const wchar_t* installer : {L"tolv_global", L"tolv_local", L"tolv_help"}) CopyTree(payload + installer, TargetDir);
        CopySetupFiles(MediumFolder());
        SetFileAttributesW((TargetDir + L"\\Setup.ini").c_str(), FILE_ATTRIBUTE_READONLY);
        ASSERT_TRUE(InstallShellExtension());
        ASSERT_TRUE(RegistryKeyExists(kShellExtensionClass)) << "regsvr32 did not register the shell extension";
        if (withUninstallEntry) CGlobalUtils::WriteUninstallInfo();
        ASSERT_TRUE(PathExists(TargetDir + L"\\install.log"));
    }

    // The removal's hand-over: the uninstaller, install.log and the resource library together,
    // and the folder the removal is for.
    DWORD Uninstall(UninstallerCopy& run) const {
        CopyFileW((TargetDir + L"\\TUninstall").c_str(), run.File(L"TUninstall.exe").c_str(), FALSE);
        CopyFileW((TargetDir + L"\\install.log").c_str(), run.File(L"install.log").c_str(), FALSE);
        run.UseLibrary(library_);
        return run.RunQuietly(Quote(L"TARGETDIR=" + TargetDir));
    }

    void CleanUp() const {
        const std::wstring dll = CommonFilesCopy() + L"\\dwgthumb.dll";
        if (PathExists(dll)) RunAndWait(Quote(SystemProgram(L"regsvr32.exe")) + L" /u /s " + Quote(dll), 30000);
        RemoveTree(CommonFilesCopy());
        RemoveTree(CommonProgramsFolder() + L"\\" + COMPANYNAME);
        DeleteFileW((CommonDesktopFolder() + L"\\" + ProductName + L".lnk").c_str());
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, UninstallKeyName().c_str());
        for (const std::wstring& company : {COMPANYNAME, COMPANYNAME + L"B"})
            RegDeleteTreeW(HKEY_LOCAL_MACHINE, (L"SOFTWARE\\" + company).c_str());
        RemoveTree(scratch_.File(L"Program Files"));
    }

    TempFolder scratch_;
    std::wstring keyName_;
    std::wstring library_;
};

TEST_F(UninstallerInstallationTest, AWizardInstallationIsUndoneCompletely) {
    // The second name is outside the ANSI code page: install.log holds '?' for it everywhere.
    for (const std::wstring& product : {L"TolvInst " + Id(), L"TolvInst \u0416 " + Id()}) {
        UseProduct(product);
        ASSERT_NO_FATAL_FAILURE(Install(true));
        ASSERT_TRUE(PathExists(CommonDesktopFolder() + L"\\" + product + L".lnk"));
        ASSERT_TRUE(RegistryKeyExists(UninstallKeyName()));
        UninstallerCopy run(L"wizard");
        EXPECT_EQ(Uninstall(run), 0u) << run.Log();

        EXPECT_FALSE(PathExists(TargetDir)) << ToUtf8(product);
        EXPECT_TRUE(PathExists(scratch_.File(L"Program Files"))) << "not created by the installation";
        EXPECT_FALSE(PathExists(CommonFilesCopy())) << ToUtf8(product);
        EXPECT_FALSE(RegistryKeyExists(kShellExtensionClass)) << ToUtf8(product);
        EXPECT_FALSE(RegistryKeyExists(UninstallKeyName())) << ToUtf8(product);
        EXPECT_FALSE(PathExists(CommonDesktopFolder() + L"\\" + product + L".lnk")) << ToUtf8(product);
        EXPECT_FALSE(PathExists(CommonProgramsFolder() + L"\\" + COMPANYNAME)) << ToUtf8(product);
        EXPECT_FALSE(RegistryKeyExists(L"SOFTWARE\\" + COMPANYNAME)) << ToUtf8(product);
        EXPECT_TRUE(PathExists(CommonFilesFolder()));
        EXPECT_TRUE(PathExists(CommonProgramsFolder()));
        // The hand-over folder keeps the program and the library, only the log copy goes.
        EXPECT_FALSE(PathExists(run.File(L"install.log")));
        EXPECT_TRUE(PathExists(run.File(L"TUninstall.exe")));
        CleanUp();
    }
}

TEST_F(UninstallerInstallationTest, AQuietInstallationIsUndoneForItsFolder) {
    struct Case {
        const char* what;
        bool secondCompany;
        DWORD exitCode;
    } cases[] = {{"one setup key", false, 0}, {"two companies with the product's setup key", true, kExitFatalFailure}};
    for (const Case& test : cases) {
        UseProduct(L"TolvQuiet " + Id());
        ASSERT_NO_FATAL_FAILURE(Install(false));
        if (test.secondCompany) WriteRegistryString(L"SOFTWARE\\" + COMPANYNAME + L"B\\" + keyName_ + L"\\" + keyName_ + L"_Setup", L"path", TargetDir);
        UninstallerCopy run(L"quiet");
        EXPECT_EQ(Uninstall(run), test.exitCode) << test.what << "\n" << run.Log();
        // The folder and the shell extension's copy go either way: without one setup key the
        // company comes from the folder install.log created in the common files folder. Two
        // setup keys stay, and the run says it left them.
        EXPECT_FALSE(PathExists(CommonFilesCopy())) << test.what;
        EXPECT_FALSE(RegistryKeyExists(kShellExtensionClass)) << test.what;
        EXPECT_FALSE(PathExists(TargetDir)) << test.what;
        EXPECT_EQ(RegistryKeyExists(L"SOFTWARE\\" + COMPANYNAME), test.secondCompany) << test.what;
        CleanUp();
    }
}
}  // namespace
