#pragma once
// What became of one thing the uninstaller tried to remove.
enum class RemovalOutcome {
    Removed,
    AlreadyGone,
    LeftNotEmpty,  // a created folder that still holds something: left on purpose
    LeftChanged,   // a link, or a file changed since the installation: left on purpose
    Scheduled,     // in use: removed at the next restart, so not removed now
    Failed,
};

// Removed now, or nothing was there: the uninstaller's idea of success.
inline bool IsGone(RemovalOutcome outcome) {
    return outcome == RemovalOutcome::Removed || outcome == RemovalOutcome::AlreadyGone;
}
