// The first page's picture is stretched before the page exists, for the size worked out from
// its template: that size must be the one the dialog manager gives every page.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "framework/DialogTemplateSize.h"
#include "framework/WinApp.h"

namespace {
INT_PTR CALLBACK QuietDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

// The pages' templates: welcome, licence, components, maintenance, progress, finish, failure.
const UINT kPageTemplates[] = {102, 103, 105, 108, 109, 110, 111};
}  // namespace

class DialogTemplateSizeTest : public ResourceLibraryTest {};

TEST_F(DialogTemplateSizeTest, EveryPageTemplateGivesTheClientSizeOfItsDialog) {
    HINSTANCE library = AfxGetResourceHandle();
    // The classes of the pages' controls, as start-up registers them.
    ASSERT_TRUE(AfxInitRichEdit2());
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    for (UINT id : kPageTemplates) {
        SCOPED_TRACE(id);
        SIZE predicted{};
        ASSERT_TRUE(DialogTemplateClientSize(library, id, predicted));
        HWND dialog = CreateDialogParamW(library, MAKEINTRESOURCEW(id), nullptr, QuietDialog, 0);
        ASSERT_NE(dialog, nullptr);
        RECT client{};
        GetClientRect(dialog, &client);
        DestroyWindow(dialog);
        EXPECT_EQ(predicted.cx, client.right);
        EXPECT_EQ(predicted.cy, client.bottom);
    }
}

TEST_F(DialogTemplateSizeTest, ATemplateThatIsNotThereGivesNoSize) {
    SIZE size{7, 7};
    EXPECT_FALSE(DialogTemplateClientSize(AfxGetResourceHandle(), 4242, size));
    EXPECT_EQ(size.cx, 7);
}
