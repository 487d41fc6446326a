#pragma once
// How many steps the progress bar counts for the current configuration.

// The seven steps of every installation, one more each for a missing Windows Installer, a
// 64-bit system and the 32-bit product, and the items of every selected component.
int ComputeStepTotal();
// The items a component's ";"-separated package list counts for: an empty list counts one, a
// list that begins with ";" one, and a trailing ";" adds none.
int CountPackageItems(const wchar_t* package);
