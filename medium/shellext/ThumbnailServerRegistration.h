#pragma once
// The registration of the drawing thumbnail provider as an in-process server: its class key
// with a friendly name and InprocServer32 naming this DLL (apartment threaded).
#include <string>

class ThumbnailServerRegistration {
public:
    static const wchar_t kClassId[];

    static bool Register(const std::wstring& serverPath);
    // Removes the class key with everything below it; true when it is gone.
    static bool Unregister();

private:
    static std::wstring ClassKey();
    static bool WriteString(const std::wstring& keyPath, const wchar_t* name, const std::wstring& value);
};
