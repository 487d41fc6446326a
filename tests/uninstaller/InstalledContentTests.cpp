// What the removal takes from an installed folder when nothing tells what the folder held before.
#include "uninstaller/InstalledContent.h"
#include "UninstallerTestSupport.h"

#include <gtest/gtest.h>

// Where the installed folder cannot be listed, nothing tells what else it holds: nothing goes.
TEST(InstalledContentTest, AFolderThatCannotBeListedHasNothingTakenFromIt) {
    TempFolder scratch(L"product-files");
    const std::wstring notAFolder = scratch.File(L"Tolvera");
    WriteBytes(notAFolder, "a file where the installed folder should be");
    std::vector<std::wstring> left;
    EXPECT_TRUE(InstalledContent::ProductItems(notAFolder, left).empty());
    EXPECT_TRUE(left.empty());
}
