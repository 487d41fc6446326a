#pragma once
// Called first thing: DLLs that the program loads later by name come only from the system
// folder, never from the setup folder or the current folder, where a planted file could wait.
// Returns false when the system offers no way to restrict the search (very old Windows).
bool RestrictDllSearchPath();
// What the call at start-up achieved, for the diagnostic log.
bool IsDllSearchRestricted();
