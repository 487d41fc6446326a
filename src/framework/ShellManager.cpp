#include "framework/ShellManager.h"

#include <ole2.h>

CShellManager::CShellManager() : initialized_(SUCCEEDED(OleInitialize(nullptr))) {}

CShellManager::~CShellManager() {
    if (initialized_) OleUninitialize();
}
