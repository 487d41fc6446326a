#pragma once
// What a test's installation may have changed: the machine-wide registry (both views) and the
// machine-wide folders, as sets of lines that two snapshots can be compared by.
#include <set>
#include <string>
#include <vector>

class MachineSnapshot {
public:
    // Takes the snapshot now.
    static MachineSnapshot Take();

    // Lines in this snapshot that the other lacks.
    std::vector<std::wstring> Minus(const MachineSnapshot& other) const;

private:
    std::set<std::wstring> lines_;
    friend class SnapshotWriter;
};
