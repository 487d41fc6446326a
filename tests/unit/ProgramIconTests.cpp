// Setup.exe carries the product icon (as the shell shows it) in a compressed form of its own:
// each size must still load and look exactly as the resource library's icon 128.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

namespace {
constexpr WORD kProgramIcon = 1;
constexpr WORD kLibraryIcon = 128;

struct LoadedModule {
    explicit LoadedModule(const std::wstring& path)
        : module(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE)) {}
    ~LoadedModule() {
        if (module) FreeLibrary(module);
    }
    HMODULE module;
};

// The icon's pixels drawn over white and over black (so transparency counts too), or nothing
// when it does not load at that size.
std::vector<DWORD> IconPixels(HMODULE module, WORD id, int size) {
    HICON icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
    if (!icon) return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<DWORD> pixels;
    HDC dc = CreateCompatibleDC(nullptr);
    for (int background : {WHITE_BRUSH, BLACK_BRUSH}) {
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all{0, 0, size, size};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(background)));
        DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
        GdiFlush();
        const DWORD* first = static_cast<const DWORD*>(bits);
        pixels.insert(pixels.end(), first, first + size * size);
        SelectObject(dc, old);
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    DestroyIcon(icon);
    return pixels;
}
}  // namespace

TEST(ProgramIconTest, SetupProgramIconLooksAsTheResourceLibrarysAtEachSize) {
    LoadedModule setup(MediumFolder() + L"\\Setup.exe");
    LoadedModule library(MediumFolder() + L"\\IntallerRes.dll");
    ASSERT_NE(setup.module, nullptr);
    ASSERT_NE(library.module, nullptr);
    for (int size : {16, 32, 48}) {
        std::vector<DWORD> ours = IconPixels(setup.module, kProgramIcon, size);
        std::vector<DWORD> reference = IconPixels(library.module, kLibraryIcon, size);
        ASSERT_EQ(ours.size(), static_cast<size_t>(2 * size * size)) << size << " pixels";
        ASSERT_EQ(reference.size(), ours.size()) << size << " pixels";
        EXPECT_EQ(ours, reference) << size << " pixels";
        // A picture, not a blank: the tile's blue at its centre row's left edge differs from white.
        EXPECT_NE(ours[size / 2 * size + 1] & 0xFFFFFF, 0xFFFFFFu) << size << " pixels";
    }
}
