// Quiet mode at the message-box layer: no box appears, each is written to the diagnostic log
// with its text and answered with its default button, for the framework's box, the system box
// and the boxes of the runners and the Windows Installer handler alike.
#include "config/SetupConfig.h"
#include "engine/InstallSequence.h"
#include "engine/MsiRunner.h"
#include "engine/ProcessRunners.h"
#include "pages/InstallFailureBoxes.h"
#include "framework/DiagnosticLog.h"
#include "framework/MessageBoxLog.h"
#include "framework/StringTools.h"
#include "framework/WinApp.h"
#include "MessageBoxResponder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <msi.h>

#include <functional>

namespace {
// Gives upper-case digits without leading zeros, the form in which the log writes the flags. Eight
// digits, the prefix and the terminator need 11 of the 16 characters.
std::string Hex(UINT value) {
    char text[16];
    snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// Quiet mode and the log serve the whole process, so the destructor turns both off again. A later
// test that waits for a real box would otherwise get the automatic answer.
class QuietMessageBoxTest : public ::testing::Test {
protected:
    QuietMessageBoxTest() : folder_(L"quiet-boxes") {
        DiagnosticLog::Open(LogPath());
        ProductName = L"Tolvera2019";
        SetQuietMode(true);
    }
    ~QuietMessageBoxTest() override {
        SetQuietMode(false);
        DiagnosticLog::Close();
    }
    std::wstring LogPath() const { return folder_.File(L"diagnostic.log"); }
    // Starts an empty log, so a case reads only its own lines.
    void RestartLog() {
        // The log is closed before its file is deleted and is then opened again under the same
        // path.
        DiagnosticLog::Close();
        DeleteFileW(LogPath().c_str());
        DiagnosticLog::Open(LogPath());
    }
    // The file is read anew at each call while the log is still open, so a line has to reach the
    // disk before the box function returns.
    std::string Log() const { return ReadBytes(LogPath()); }
    bool LogContains(const std::string& text) const { return Log().find(text) != std::string::npos; }

    TempFolder folder_;
};

TEST_F(QuietMessageBoxTest, EachBoxIsAnsweredWithItsDefaultButton) {
    struct Case {
        UINT type;
        int answer;
        const char* logged;
        // Marks the boxes whose default would be to try again. They get another answer, and the
        // log has to say so: Retry/Cancel is answered with Cancel, and Abort/Retry/Ignore with
        // Retry as its default is answered with Abort.
        bool notTheDefault;
    } cases[] = {
        {MB_OK, IDOK, "OK", false},
        {0x51010, IDOK, "OK", false},  // the failure boxes of the sequences
        {MB_YESNO, IDYES, "Yes", false},
        {0x51044, IDYES, "Yes", false},  // the pages' questions
        {MB_YESNO | MB_DEFBUTTON2, IDNO, "No", false},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL, "Cancel", false},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL, "Cancel", false},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE, "Ignore", false},
        {MB_YESNO | MB_DEFBUTTON3, IDYES, "Yes", false},  // a default beyond the last button is the first
        // Trying again without anybody to remove the cause would ask for ever.
        {MB_RETRYCANCEL, IDCANCEL, "Cancel", true},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDABORT, "Abort", true},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON2, IDCANCEL, "Cancel", true},
    };
    // Should a box appear after all, the responder closes and counts it, so the test fails at the
    // end instead of hanging.
    MessageBoxResponder responder(IDOK, MessageBoxResponder::kEveryBox);
    for (const Case& test : cases) {
        RestartLog();
        // The flags are part of the text, which lets the log search tell one case from another.
        const std::wstring text = L"Question " + std::to_wstring(test.type);
        // The bare decision is tested first; the system box and the framework's box must then both
        // arrive at the same answer.
        EXPECT_EQ(QuietAnswer(test.type), test.answer) << std::hex << test.type;
        EXPECT_EQ(ShowLoggedMessageBox(nullptr, text.c_str(), L"Tolvera2019", test.type), test.answer) << std::hex << test.type;
        EXPECT_EQ(AfxMessageBox(text.c_str(), test.type), test.answer) << std::hex << test.type;
        EXPECT_TRUE(LogContains("box not shown (quiet mode): caption \"Tolvera2019\", flags " + Hex(test.type) +
                                ", text \"" + ToUtf8(text) + "\""))
            << std::hex << test.type << "\n" << Log();
        // In quiet mode a remark in parentheses follows the answer. A box that was really shown
        // has its line end straight after the button's name.
        EXPECT_TRUE(LogContains(std::string("box answered: ") + test.logged + " (")) << std::hex << test.type << "\n" << Log();
        EXPECT_EQ(LogContains("instead of its default: nobody removes the cause"), test.notTheDefault) << std::hex << test.type;
        EXPECT_FALSE(LogContains("box shown")) << std::hex << test.type;
    }
    ASSERT_TRUE(responder.Finish());
    EXPECT_EQ(responder.Count(), 0u) << "a box was shown in quiet mode: " << ToUtf8(responder.Box().text);
}

// What others would show waits for nobody either: the system's "no disk in drive" and file-open
// boxes, and a question whose Yes removes something, which quiet mode answers No.
TEST_F(QuietMessageBoxTest, QuietModeSuppressesTheSystemsBoxesAndRemovesNothingUnasked) {
    const UINT quietErrors = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;
    SetErrorMode(0);
    SetThreadErrorMode(0, nullptr);
    SetQuietMode(true);
    EXPECT_EQ(GetErrorMode() & quietErrors, quietErrors);
    EXPECT_EQ(GetThreadErrorMode() & quietErrors, quietErrors);

    MessageBoxResponder responder(IDYES, MessageBoxResponder::kEveryBox);
    EXPECT_EQ(AskBeforeRemoving(nullptr, L"Remove the other build?", L"Tolvera2019", MB_YESNO), IDNO);
    ASSERT_TRUE(responder.Finish());
    EXPECT_EQ(responder.Count(), 0u) << ToUtf8(responder.Box().text);
    EXPECT_TRUE(LogContains("box not shown (quiet mode): caption \"Tolvera2019\", flags 0x4, text \"Remove the other build?\""))
        << Log();
    EXPECT_TRUE(LogContains("box answered: No (")) << Log();
}

TEST_F(QuietMessageBoxTest, OutsideQuietModeTheBoxWaitsForItsAnswer) {
    SetQuietMode(false);
    // No is not the default button of this box, so an automatic answer would return Yes and be
    // noticed.
    MessageBoxResponder responder(IDNO);
    EXPECT_EQ(ShowLoggedMessageBox(nullptr, L"Remove it?", L"Tolvera2019", MB_YESNO), IDNO);
    ASSERT_TRUE(responder.Finish());
    EXPECT_EQ(responder.Box().text, L"Remove it?");
    EXPECT_TRUE(LogContains("box shown: caption \"Tolvera2019\""));
    EXPECT_TRUE(LogContains("box answered: No\r\n"));
}

// The boxes of the installation's steps and runners, unchanged, take the quiet answer too.
TEST_F(QuietMessageBoxTest, TheEnginesBoxesAreLoggedInsteadOfShown) {
    const std::wstring missing = folder_.File(L"tolv_help.exe");
    const std::wstring missingPackage = folder_.File(L"Symbols.msi");
    struct Case {
        const char* what;
        std::function<int()> call;
        int result;
        std::wstring text;
    } cases[] = {
        {"missing program", [&] { ShowMissingProgram(missing); return 0; }, 0,
         L"File :'" + missing + L"' does not exist!"},
        {"missing package", [&] {
             RunMsiPackage(missingPackage, nullptr);
             if (LastPackageFailureIsTold()) ShowPackageFailure(PackagePathAsTold(missingPackage));
             return 0;
         },
         0,
         ToLowerAscii(missingPackage) + L"Msi Install Failed!"},
        {"program that cannot start", [&] { ShowRegisterFailure(L"tolv.exe"); return 1; }, 1,
         L"tolv.exe,Failed to Register,Please reinstall!"},
        {"installer error", [&] {
             return MsiUiHandler(nullptr, INSTALLMESSAGE_ERROR | MB_ABORTRETRYIGNORE | MB_DEFBUTTON3,
                                 L"Error 1311. Source file not found.");
         },
         IDIGNORE, L"Error 1311. Source file not found."},
        {"installer fatal exit", [&] {
             return MsiUiHandler(nullptr, INSTALLMESSAGE_FATALEXIT | MB_RETRYCANCEL, L"The installation ended early.");
         },
         IDCANCEL, L"The installation ended early."},
    };
    MessageBoxResponder responder(IDOK, MessageBoxResponder::kEveryBox);
    for (const Case& test : cases) {
        EXPECT_EQ(test.call(), test.result) << test.what;
        EXPECT_TRUE(LogContains("box not shown (quiet mode)")) << test.what;
        EXPECT_TRUE(LogContains("text " + ToUtf8(LogQuote(test.text)))) << test.what << "\n" << Log();
    }
    ASSERT_TRUE(responder.Finish());
    EXPECT_EQ(responder.Count(), 0u) << "a box was shown in quiet mode: " << ToUtf8(responder.Box().text);
}
}  // namespace
