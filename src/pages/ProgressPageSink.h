#pragma once
// The progress page's view of an installation: what the steps report becomes the page's
// progress messages (posted, never sent, so the worker never waits for the page) and the
// failure box of a fatal step. Its calls come on the worker thread.
#include "engine/InstallSink.h"

#include <windows.h>

class CProgressPageSink : public InstallSink {
public:
    // page: the window every progress message goes to; none drops them.
    explicit CProgressPageSink(HWND page) : page_(page) {}

    void Started() override;
    void StepBegun(const InstallStep& step) override;
    void StepDone(const InstallStep& step) override;
    void ProgramMissing(const InstallStep& step) override;
    void PackageFailed(const InstallStep& step) override;
    void Warning(const InstallStep& step, const std::wstring& reason) override;
    void RestartAsked(const InstallStep& step, DWORD exitCode) override;
    void Failed(const InstallStep& step, const std::wstring& failedName, const std::wstring& reason) override;
    void Finished(bool succeeded) override;

private:
    HWND page_;
};
