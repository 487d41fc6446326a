/*
 * Holds one COM initialization in OLE mode for the object's lifetime.
 */
#include "framework/ShellManager.h"

CShellManager::CShellManager() : ole_(ComInitialization::SingleThreadedWithOle) {}

CShellManager::~CShellManager() = default;
