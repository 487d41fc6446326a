// The programs of the medium throw and catch nothing: a failed allocation or a broken
// precondition of the standard library ends the program at once, as the uncaught exception
// would have (abort). Linked into each program (not a library member, so it always replaces the
// runtime's own definitions); it keeps the library's exception and unwinding machinery out.
#include <windows.h>

#include <cstdlib>
#include <new>

namespace {
[[noreturn]] void EndProgram(const char* what) {
    OutputDebugStringA(what);
    std::abort();
}

void* Allocate(std::size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block) EndProgram("out of memory");
    return block;
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

// Where the library's containers and strings would throw.
namespace std {
void __throw_bad_alloc() { EndProgram("out of memory"); }
void __throw_bad_array_new_length() { EndProgram("bad array new length"); }
void __throw_bad_cast() { EndProgram("bad cast"); }
void __throw_bad_typeid() { EndProgram("bad typeid"); }
void __throw_bad_exception() { EndProgram("bad exception"); }
void __throw_logic_error(const char* what) { EndProgram(what); }
void __throw_domain_error(const char* what) { EndProgram(what); }
void __throw_invalid_argument(const char* what) { EndProgram(what); }
void __throw_length_error(const char* what) { EndProgram(what); }
void __throw_out_of_range(const char* what) { EndProgram(what); }
void __throw_out_of_range_fmt(const char* format, ...) { EndProgram(format); }
void __throw_runtime_error(const char* what) { EndProgram(what); }
void __throw_range_error(const char* what) { EndProgram(what); }
void __throw_overflow_error(const char* what) { EndProgram(what); }
void __throw_underflow_error(const char* what) { EndProgram(what); }
}  // namespace std

// Guards of function-local statics, from Windows' interlocked operations instead of the
// library's, which would bring the threads library and the exception machinery. The guard's
// first byte says "initialised" (the compiler tests it before calling here); a second byte
// marks the thread that initialises it, while the others wait.
namespace {
constexpr LONG kGuardFree = 0;
constexpr LONG kGuardDone = 1;
constexpr LONG kGuardBusy = 0x100;

volatile LONG* GuardState(long long* guard) { return reinterpret_cast<volatile LONG*>(guard); }
}  // namespace

extern "C" int __cxa_guard_acquire(long long* guard) {
    for (;;) {
        LONG before = InterlockedCompareExchange(GuardState(guard), kGuardBusy, kGuardFree);
        if (before == kGuardFree) return 1;
        if (before == kGuardDone) return 0;
        Sleep(0);  // another thread is initialising it
    }
}

extern "C" void __cxa_guard_release(long long* guard) { InterlockedExchange(GuardState(guard), kGuardDone); }

extern "C" void __cxa_guard_abort(long long* guard) { InterlockedExchange(GuardState(guard), kGuardFree); }
