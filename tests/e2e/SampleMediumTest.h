#pragma once
// The fixture of the end-to-end tests that run Setup.exe on a copy of the sample medium: the
// copy, the journal its programs write, a destination beside it and the wizard on it. A removal
// that still runs on its own is seen to its end, and whatever an installation into the
// destination left is undone, before and after each test.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "SampleProduct.h"
#include "WizardSession.h"

class SampleMediumTest : public ::testing::Test {
protected:
    // The copy's folder is named after `name`; the destination is that folder's path followed
    // by the suffix.
    explicit SampleMediumTest(const wchar_t* name, const wchar_t* destinationSuffix = L"-Tolvera Target");
    ~SampleMediumTest() override;

    // Starts the wizard of the copy's Setup.exe with the arguments (and the diagnostic log switch).
    bool Start(const std::wstring& arguments = L"");
    // Runs a Setup.exe (the copy's unless told) with the arguments and the diagnostic log switch
    // and waits for it; its exit code, ~0u when it did not start or end in time.
    DWORD RunSetup(const std::wstring& arguments, const std::wstring& program = L"", DWORD timeoutMs = 240000);
    // Welcome page: the destination typed, the licence ticked, Install now; the progress page.
    HWND ExpressInstall() { return wizard_.ExpressInstall(target_); }
    // On the welcome page, with the licence ticked: the destination typed and Install now pressed
    // bring the box that refuses it with the message, and the page stays in path editing.
    void ExpectDestinationRefused(HWND welcome, const std::wstring& typed, const std::wstring& message);

    std::wstring LogPath() const { return medium_.File(L"diagnostic.log"); }
    std::string DiagnosticLog() const { return ReadBytes(LogPath()); }
    static bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

    MediumCopy medium_;
    ProgramJournal journal_;
    std::wstring target_;
    WizardSession wizard_;
};
