#pragma once
// The framework's shell manager: lives from start-up to clean-up and keeps the main thread in a
// single-threaded COM apartment for shell links, the folder browser and hosted controls.
#include "framework/ComInitialization.h"

class CShellManager {
public:
    CShellManager();
    ~CShellManager();
    CShellManager(const CShellManager&) = delete;
    CShellManager& operator=(const CShellManager&) = delete;

private:
    ComInitialization ole_;
};
