#include "allocation_counter.h"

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

namespace rv::test {

void countAllocations(bool on) {
    if (on) counted = 0;
    counting = on;
}

long allocationsCounted() {
    return counted;
}

}  // namespace rv::test
