#include "support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> counted{0};
}  // namespace

void* operator new(std::size_t size) {
    if (counting) ++counted;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
// The non-throwing operator new, replaced to match the operator delete above: the standard
// library's temporary buffers (std::stable_sort, used by the renderer the drawing tests run) take
// memory with it and give it back through the replaced delete, which frees with free(). It goes
// through the counted operator new, so those allocations are counted too.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace rv::test {

void countAllocations(bool on) {
    if (on) counted = 0;
    counting = on;
}

long allocationsCounted() {
    return counted;
}

}  // namespace rv::test
