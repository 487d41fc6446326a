#pragma once
// Setup.exe /check: tells a release engineer what the medium lacks before a customer finds
// out halfway through an installation. It reads Setup.ini as an installation does, walks the
// files every build's install sequence, quiet install and removal would start or copy, and
// reports missing files, packages Windows Installer cannot open and Setup.ini values that fell
// back to a default. It starts, installs and writes nothing but its report (the diagnostic log
// and the standard output), needs no administrator rights and shows no box. For Setup.ini's build
// on this Windows it lists the plans it checked: the steps of the wizard's and of the quiet
// install, in order, with their files.
#include "app/MediumFileList.h"
#include "engine/InstallPlan.h"
#include "engine/MsiPackageProbe.h"
#include "framework/StandardOutput.h"

#include <map>
#include <string>
#include <vector>

class MediumCheck {
public:
    // True when the command line holds the word /check (in any letter case).
    static bool IsAsked(const std::wstring& commandLine);

    // Runs the check and writes the report: 0 when the medium is complete, 1603 otherwise.
    int Run();

private:
    enum class Status { Found, Missing, NotAPackage, NotChecked };
    struct Finding {
        Status status = Status::Missing;
        std::wstring detail;
    };

    static const wchar_t* StatusText(Status status);
    void Report(const std::wstring& line);
    void ReportConfiguration(const std::wstring& iniPath);
    void ReportComponents();
    void ReportBuild(const MediumFileList::Build& build);
    void ReportOutsideFiles();
    void ReportPlans();
    std::wstring StepLine(size_t number, const InstallStep& step);
    int ReportResult();

    const Finding& Examine(const MediumFileList::File& file);
    Finding ExaminePackage(const std::wstring& path);

    std::wstring setupFolder_;
    StandardOutput output_;
    MsiPackageProbe packages_;
    std::map<std::wstring, Finding> findings_;   // by path below the setup folder
    std::vector<std::wstring> lacking_;          // in the order first seen
};
