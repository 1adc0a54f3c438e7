// The non-throwing operator new, replaced to match allocation_counter.cpp's operator delete: the
// standard library's temporary buffers (std::stable_sort, used by the renderer the drawing tests
// run) take memory with it and give it back through the replaced delete, which frees with free().
// It goes through the counted operator new, so those allocations are counted too.
#include <cstdlib>
#include <new>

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
