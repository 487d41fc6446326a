// The medium check's list of files, read from the installation plans: every component's items,
// selected or not, where the plan looks for them. (That the plans run what they list is the
// step table's test, InstallPlanTests.cpp.)
#include "app/MediumFileList.h"
#include "config/SetupConfig.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {
using Files = std::vector<std::wstring>;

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
