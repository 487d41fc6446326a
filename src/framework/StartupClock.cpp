#include "framework/StartupClock.h"

#include "framework/DiagnosticLog.h"
#include "framework/StringTools.h"

#include <windows.h>

namespace {
// Written on the main thread only: the start-up runs there.
bool g_started = false;
bool g_finished = false;
LARGE_INTEGER g_lastMark{};

double MillisecondsBetween(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Milliseconds since the process was created, from the system's own record of it.
double MillisecondsSinceProcessCreated() {
    FILETIME created, exited, kernel, user, now;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER from{{created.dwLowDateTime, created.dwHighDateTime}};
    ULARGE_INTEGER to{{now.dwLowDateTime, now.dwHighDateTime}};
    return to.QuadPart > from.QuadPart ? static_cast<double>(to.QuadPart - from.QuadPart) / 10000.0 : 0;
}

// Whole milliseconds with one decimal, without the C library's floating-point formatter.
std::wstring Milliseconds(double ms) {
    const unsigned long long tenths = ms > 0 ? static_cast<unsigned long long>(ms * 10.0 + 0.5) : 0;
    return DecimalText(tenths / 10) + L"." + DecimalText(tenths % 10);
}
}  // namespace

void StartupClock::PhaseDone(const wchar_t* phase) {
    if (g_finished) return;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const double sinceCreated = MillisecondsSinceProcessCreated();
    // The first phase began when the process was created.
    const double own = g_started ? MillisecondsBetween(g_lastMark, now) : sinceCreated;
    g_started = true;
    g_lastMark = now;
    DiagnosticLog::Write(std::wstring(L"start-up: ") + phase + L" " + Milliseconds(own) + L" ms, " +
                         Milliseconds(sinceCreated) + L" ms since the process was created");
}

void StartupClock::FirstPaintDone() {
    if (g_finished) return;
    PhaseDone(L"first paint");
    g_finished = true;
}
