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
