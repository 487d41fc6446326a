#pragma once
// What a test's installation may have changed: the machine-wide registry (both views) and the
// machine-wide folders, as sets of lines that two snapshots can be compared by.
#include <set>
#include <string>
#include <vector>

class MachineSnapshot {
public:
    // Takes the snapshot now; alsoFolders (outside the machine-wide folders) are taken too,
    // each with a line of its own while it exists.
    static MachineSnapshot Take(const std::vector<std::wstring>& alsoFolders = {});

    // Lines in this snapshot that the other lacks.
    std::vector<std::wstring> Minus(const MachineSnapshot& other) const;

private:
    std::set<std::wstring> lines_;
    friend class SnapshotWriter;
};

// The lines of a comparison, one per line, without what a removal of the sample product leaves
// on purpose (the Windows Installer packages, which are products of their own).
std::string DescribeUnexpected(const std::vector<std::wstring>& lines);
