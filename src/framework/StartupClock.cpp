#include "framework/StartupClock.h"

#include "framework/DiagnosticLog.h"

#include <windows.h>
#include <shlwapi.h>

namespace {
// Written on the main thread only: the start-up runs there.
bool g_started = false;
bool g_finished = false;
LARGE_INTEGER g_lastMark{};

// Tenths of a millisecond between two counter readings.
unsigned long long TenthsBetween(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    if (to.QuadPart <= from.QuadPart || frequency.QuadPart <= 0) return 0;
    return static_cast<unsigned long long>(to.QuadPart - from.QuadPart) * 10000 /
           static_cast<unsigned long long>(frequency.QuadPart);
}

// Tenths of a millisecond since the process was created, from the system's own record of it
// (file times count 100-nanosecond units).
unsigned long long TenthsSinceProcessCreated() {
    FILETIME created, exited, kernel, user, now;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER from{{created.dwLowDateTime, created.dwHighDateTime}};
    ULARGE_INTEGER to{{now.dwLowDateTime, now.dwHighDateTime}};
    return to.QuadPart > from.QuadPart ? (to.QuadPart - from.QuadPart) / 1000 : 0;
}

}  // namespace

void StartupClock::PhaseDone(const wchar_t* phase) {
    if (g_finished) return;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const unsigned long long sinceCreated = TenthsSinceProcessCreated();
    // The first phase began when the process was created.
    const unsigned long long own = g_started ? TenthsBetween(g_lastMark, now) : sinceCreated;
    g_started = true;
    g_lastMark = now;
    const unsigned ownTenths = static_cast<unsigned>(own);
    const unsigned sinceTenths = static_cast<unsigned>(sinceCreated);
    wchar_t line[160];
    wnsprintfW(line, 160, L"start-up: %s %u.%u ms, %u.%u ms since the process was created", phase, ownTenths / 10,
               ownTenths % 10, sinceTenths / 10, sinceTenths % 10);
    DiagnosticLog::Write(line);
}

void StartupClock::FirstPaintDone() {
    if (g_finished) return;
    PhaseDone(L"first paint");
    g_finished = true;
}
