#pragma once
// What the control tests share: the resource library as the framework's resource handle, a
// plain host window to put controls on, and pixels read back from windows and contexts.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "framework/UniqueResource.h"

// Loads a resource-only library as the framework resource handle (null, with a test failure,
// when it cannot be loaded), and gives the handle back.
HMODULE LoadAsResourceHandle(const std::wstring& path);
void ReleaseResourceHandle(HMODULE& library);

// Loads IntallerRes.dll of the medium as the framework resource handle for one test suite.
class ResourceLibraryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
};

// A visible top-level window with the dialog's background colour, for child controls.
class HostWindow {
public:
    HostWindow(int clientWidth, int clientHeight);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    HWND Get() const { return window_; }

private:
    HWND window_ = nullptr;
};

// Dispatches every waiting message of this thread (paints included).
void PumpMessages();

// A 32-bit top-down memory bitmap selected into its own context, to draw into and read back.
class PixelCanvas {
public:
    PixelCanvas(int width, int height);
    ~PixelCanvas();
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    HDC Dc() const { return dc_.Get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Fill(COLORREF colour);
    COLORREF Pixel(int x, int y) const;
    // Copies a window's client area as it is on screen (PrintWindow is not reliable here).
    void CopyFromWindow(HWND window, int x = 0, int y = 0);

private:
    int width_;
    int height_;
    UniqueMemoryDc dc_;
    UniqueBitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
    const DWORD* bits_ = nullptr;
};
