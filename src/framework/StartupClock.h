#pragma once
// How the start-up spends its time, in the diagnostic log: at the end of each phase one line
// with the phase's own milliseconds and the milliseconds since the process was created (the
// loader's work before the program's first line included). The phases run from the start to
// the first paint of the first window; after that nothing more is logged.
class StartupClock {
public:
    // The phase that ends now began where the last one ended.
    static void PhaseDone(const wchar_t* phase);
    // The first window painted for the first time: the last phase; later calls do nothing.
    static void FirstPaintDone();
};
