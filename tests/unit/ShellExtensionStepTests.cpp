// The shell extension step: the product's dwgthumb.dll copied into the common files folder and
// registered with regsvr32. A copy that cannot be made is the step's failure, so an older copy
// already there is never registered in its place.
#include "config/SetupConfig.h"
#include "engine/InstallSequence.h"
#include "framework/UniqueResource.h"
#include "SampleProduct.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {
const wchar_t kShellExtensionClass[] = L"SOFTWARE\\Classes\\CLSID\\{35A20BDF-25B4-4BA7-9FA7-6F855FD66A99}";

bool ClassRegistered() {
    UniqueRegKey key;
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, kShellExtensionClass, 0, KEY_READ, key.Put()) == ERROR_SUCCESS;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class ShellExtensionStepTest : public ::testing::Test {
protected:
    ShellExtensionStepTest() : product_(L"shell-extension") {
        TargetDir = product_.Path();
        COMPANYNAME = L"HollenbyShell" + std::to_wstring(GetCurrentProcessId());
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, kShellExtensionClass);
    }
    ~ShellExtensionStepTest() override {
        const std::wstring copy = Copy();
        if (ClassRegistered()) RunAndWait(Quote(SystemProgram(L"regsvr32.exe")) + L" /u /s " + Quote(copy), 30000);
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, kShellExtensionClass);
        RemoveTree(CommonFilesFolder() + L"\\" + COMPANYNAME);
    }
    static std::wstring Payload() { return MediumFolder() + L"\\files\\payload\\tolv_global\\dwgthumb.dll"; }
    std::wstring Copy() const { return CommonFilesFolder() + L"\\" + COMPANYNAME + L"\\dwgthumb.dll"; }
    void GiveTheProductItsExtension() const {
        ASSERT_TRUE(CopyFileW(Payload().c_str(), (TargetDir + L"\\dwgthumb.dll").c_str(), FALSE));
    }
    // A copy of an earlier installation in the common files folder.
    void LeaveAnOlderCopy() const {
        CreateDirectoryW((CommonFilesFolder() + L"\\" + COMPANYNAME).c_str(), nullptr);
        ASSERT_TRUE(CopyFileW(Payload().c_str(), Copy().c_str(), FALSE));
    }

    TempFolder product_;
};

TEST_F(ShellExtensionStepTest, TheProductsCopyIsRegistered) {
    GiveTheProductItsExtension();
    EXPECT_TRUE(InstallShellExtension());
    EXPECT_TRUE(Exists(Copy()));
    EXPECT_TRUE(ClassRegistered());
}

TEST_F(ShellExtensionStepTest, ACopyThatCannotBeMadeFailsTheStepAndRegistersNothing) {
    struct Case {
        const char* what;
        bool folderInItsPlace;  // otherwise an older copy that is in use
    };
    const Case cases[] = {{"an older copy in use", false}, {"a folder in the copy's place", true}};
    GiveTheProductItsExtension();
    for (const Case& c : cases) {
        UniqueFileHandle inUse;
        if (c.folderInItsPlace) {
            CreateDirectoryW((CommonFilesFolder() + L"\\" + COMPANYNAME).c_str(), nullptr);
            ASSERT_TRUE(CreateDirectoryW(Copy().c_str(), nullptr));
        } else {
            LeaveAnOlderCopy();
            // Open as a loaded library holds it: readable by others, not writable.
            inUse.Reset(CreateFileW(Copy().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(inUse) << c.what;
        }
        EXPECT_FALSE(InstallShellExtension()) << c.what;
        EXPECT_FALSE(ClassRegistered()) << c.what;
        inUse.Reset();
        RemoveTree(CommonFilesFolder() + L"\\" + COMPANYNAME);
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, kShellExtensionClass);
    }
}

TEST_F(ShellExtensionStepTest, AProductWithoutTheExtensionSucceedsWithoutRegisteringAnOlderCopy) {
    LeaveAnOlderCopy();
    EXPECT_TRUE(InstallShellExtension());
    EXPECT_FALSE(ClassRegistered());
}
}  // namespace
