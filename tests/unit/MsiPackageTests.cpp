// Real Windows Installer packages through the runner: success, the failure rule and its
// exemptions, and the switch of the user-interface level at the handler's first call.
#include "engine/ChildExitCodes.h"
#include "engine/MsiRunner.h"
#include "engine/ProgressMessages.h"
#include "framework/MessageBoxLog.h"
#include "pages/InstallFailureBoxes.h"
#include "MessageBoxResponder.h"
#include "ProgressRecorder.h"
#include "SampleProduct.h"

#include <gtest/gtest.h>
#include <msi.h>

namespace {
using SetInternalUiFn = INSTALLUILEVEL(WINAPI*)(INSTALLUILEVEL, HWND*);

// Passing INSTALLUILEVEL_NOCHANGE makes MsiSetInternalUI report the present level and leave it
// alone. When msi.dll or the function cannot be found the result is INSTALLUILEVEL_NOCHANGE, which
// equals neither level the tests expect, so the comparison fails instead of passing by accident.
INSTALLUILEVEL CurrentUiLevel() {
    // GetModuleHandleW only finds a module that is already in the process. The level belongs to
    // that copy, so loading a new one here could only report its starting level.
    HMODULE msi = GetModuleHandleW(L"msi.dll");
    auto setInternalUi = msi ? reinterpret_cast<SetInternalUiFn>(reinterpret_cast<void*>(GetProcAddress(msi, "MsiSetInternalUI")))
                             : nullptr;
    return setInternalUi ? setInternalUi(INSTALLUILEVEL_NOCHANGE, nullptr) : INSTALLUILEVEL_NOCHANGE;
}

// The text is taken by value and lowered in place, so the caller's path keeps its case. The
// expected failure message needs this because it shows the path in lower case.
std::wstring Lowered(std::wstring text) {
    CharLowerBuffW(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

// The sample product and the child results outlive a single test, so both are cleared before and
// after each one. A product left behind by an interrupted run would otherwise satisfy the checks
// for installed files.
class MsiPackageTest : public ::testing::Test {
protected:
    MsiPackageTest() : folder_(L"msi") {
        RemoveSampleProduct(L"");
        ResetChildResults();
    }
    ~MsiPackageTest() override {
        RemoveSampleProduct(L"");
        ResetChildResults();
    }
    std::wstring Package(const std::wstring& source, const std::wstring& name) {
        // One source package can stand under several names: failing.msi becomes Component.msi,
        // whose failure is reported, and msxml6.msi, whose failure is not.
        std::wstring path = folder_.File(name);
        CopyFileW(source.c_str(), path.c_str(), FALSE);
        return path;
    }
    static std::wstring TestPackage(const wchar_t* name) { return BuildFolder() + L"\\test-packages\\" + name; }

    TempFolder folder_;
    ProgressRecorder page_;
};

TEST_F(MsiPackageTest, InstallsAndSwitchesToBasicLevelAtTheFirstHandlerCallOnly) {
    EXPECT_EQ(RunMsiPackage(MediumFolder() + L"\\Msi\\symbols.msi", page_.Window()), 1);
    EXPECT_EQ(page_.Drain(), (std::vector<UINT>{WM_INSTALL_STEP_BEGIN, WM_INSTALL_STEP_DONE}));
    EXPECT_EQ(CurrentUiLevel(), INSTALLUILEVEL_BASIC);
    EXPECT_EQ(RunMsiPackage(MediumFolder() + L"\\Msi\\samples_extra.msi", nullptr), 1);
    // The first run left the basic level behind. Finding the silent level here shows that it is
    // set anew for each package, and that a run without a window does not switch it.
    EXPECT_EQ(CurrentUiLevel(), INSTALLUILEVEL_NONE | INSTALLUILEVEL_SOURCERESONLY);
    std::wstring installed = CommonFilesFolder();
    // Cutting at the last backslash turns a path such as C:\Program Files\Common Files into
    // C:\Program Files, the folder under which the package installs.
    installed = installed.substr(0, installed.rfind(L'\\')) + L"\\Hollenby\\Tolvera Symbols\\standard_symbols.txt";
    EXPECT_NE(GetFileAttributesW(installed.c_str()), INVALID_FILE_ATTRIBUTES) << ToUtf8(installed);
}

// Nobody is there to answer Windows Installer's own boxes: a quiet run keeps its internal user
// interface at none, not even source resolution, through the handler's first call.
TEST_F(MsiPackageTest, QuietRunKeepsWindowsInstallerWithoutItsOwnUserInterface) {
    SetQuietMode(true);
    EXPECT_EQ(RunMsiPackage(MediumFolder() + L"\\Msi\\symbols.msi", nullptr), 1);
    EXPECT_EQ(CurrentUiLevel(), INSTALLUILEVEL_NONE);
    EXPECT_EQ(RunMsiPackage(Package(TestPackage(L"failing.msi"), L"Component.msi"), nullptr), 0);
    EXPECT_EQ(CurrentUiLevel(), INSTALLUILEVEL_NONE);
    EXPECT_EQ(LastPackageResult(), static_cast<UINT>(ERROR_INSTALL_FAILURE));
    SetQuietMode(false);
}

TEST_F(MsiPackageTest, FailuresAreReportedExceptForTheExemptPackages) {
    struct Case {
        const char* what;
        std::wstring path;
        bool reported;
    } cases[] = {
        {"failing component package", Package(TestPackage(L"failing.msi"), L"Component.msi"), true},
        {"failing 32-bit parser package", Package(TestPackage(L"failing.msi"), L"msxml6.msi"), false},
        {"not a package", Package(TestPackage(L"notapackage.msi"), L"notapackage.msi"), true},
        {"missing parser package", folder_.File(L"missing\\msxml6.msi"), true},
        {"missing table package", folder_.File(L"missing\\xlstable_eng.msi"), false},
        {"missing table package, other language", folder_.File(L"missing\\XLSTABLE_CHS.MSI"), false},
    };
    for (const Case& test : cases) {
        MessageBoxResponder responder(IDOK, MessageBoxResponder::kEveryBox);
        EXPECT_EQ(RunMsiPackage(test.path, page_.Window()), 0) << test.what;
        // The runner says whether to tell; the installation's sink tells it with this box.
        const bool reported = LastPackageFailureIsTold();
        if (reported) ShowPackageFailure(PackagePathAsTold(test.path));
        ASSERT_TRUE(responder.Finish()) << test.what;
        EXPECT_EQ(reported, test.reported) << test.what;
        if (reported) {
            // Windows Installer may show a package's own message before ours.
            ASSERT_GT(responder.Count(), 0u) << test.what;
            EXPECT_EQ(responder.Box(responder.Count() - 1).text, Lowered(test.path) + L"Msi Install Failed!") << test.what;
            EXPECT_EQ(responder.Box(responder.Count() - 1).caption, L"tolv_unit_tests") << test.what;
        }
        EXPECT_EQ(page_.Drain().back(), WM_INSTALL_STEP_BEGIN) << test.what;
        EXPECT_EQ(page_.CountOf(WM_INSTALL_STEP_DONE), 0u) << test.what;
    }
    EXPECT_FALSE(RestartNeeded);
}

TEST_F(MsiPackageTest, PackageThatNeedsARestartHasInstalledAndIsRemembered) {
    const std::wstring package = Package(TestPackage(L"reboot.msi"), L"Reboot.msi");
    MessageBoxResponder responder(IDOK, MessageBoxResponder::kEveryBox);
    EXPECT_EQ(RunMsiPackage(package, page_.Window()), 1);
    ASSERT_TRUE(responder.Finish());
    // The text after << is evaluated only when the check fails, so Box() is not asked for a box
    // when there was none.
    EXPECT_EQ(responder.Count(), 0u) << ToUtf8(responder.Box().text);
    EXPECT_EQ(page_.Drain(), (std::vector<UINT>{WM_INSTALL_STEP_BEGIN, WM_INSTALL_STEP_DONE}));
    EXPECT_TRUE(RestartNeeded);
    std::wstring installed = CommonFilesFolder();
    installed = installed.substr(0, installed.rfind(L'\\')) + L"\\Hollenby\\Reboot Test\\reboot.txt";
    EXPECT_NE(GetFileAttributesW(installed.c_str()), INVALID_FILE_ATTRIBUTES) << ToUtf8(installed);
}
}  // namespace
