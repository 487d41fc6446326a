#include "pages/InstallFailureBoxes.h"

#include "config/SetupConfig.h"
#include "framework/MessageBoxLog.h"
#include "framework/TextFormat.h"
#include "framework/WinApp.h"
#include "texts/LocalizedText.h"

namespace {
constexpr UINT kFailureBoxStyle = MB_ICONERROR | MB_SYSTEMMODAL | MB_SETFOREGROUND | MB_TOPMOST;

void ShowFailure(const TextEntry& text, const std::wstring& name) {
    std::wstring message = FormatText(L"%s,%s", {name, ResolveText(text)});
    ShowLoggedMessageBox(nullptr, message.c_str(), ProductName.c_str(), kFailureBoxStyle);
}
}  // namespace

void ShowInstallFailure(const std::wstring& name) { ShowFailure(Texts::InstallFailed, name); }

void ShowRegisterFailure(const std::wstring& name) { ShowFailure(Texts::RegisterFailed, name); }

void ShowRegistryFailure(HWND owner) { AfxMessageBox(owner, ResolveText(Texts::RegistryCreateFailed).c_str(), MB_OK); }

void ShowMissingProgram(const std::wstring& path) {
    AfxMessageBox(FormatText(ResolveText(Texts::PackageFileMissing), {path}).c_str(), MB_OK);
}

void ShowPackageFailure(const std::wstring& toldPath) {
    AfxMessageBox((toldPath + ResolveText(Texts::MsiInstallFailed)).c_str(), MB_OK);
}
