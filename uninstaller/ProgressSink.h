#pragma once
// Where the uninstaller reports the action it starts; the progress window is one.
#include <string>

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // index counts from 0; total is the number of actions of the run.
    virtual void BeginAction(const std::wstring& subject, size_t index, size_t total) = 0;
    virtual void Finish() = 0;
};
