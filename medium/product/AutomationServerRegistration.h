#pragma once
// The product's registration as a local automation server (what -Regserver and -UnRegserver
// do): the ProgID Tolvera.Application and its class, started as this program.
#include <string>

class AutomationServerRegistration {
public:
    static const wchar_t kProgId[];
    static const wchar_t kClassId[];

    // Both return false as soon as one registry operation fails.
    static bool Register(const std::wstring& serverPath);
    static bool Unregister();

private:
    static bool WriteDefaultValue(const std::wstring& keyPath, const std::wstring& value);
    static bool DeleteKeyIfPresent(const std::wstring& keyPath);
};
