// One libFuzzer target: RIVULET_FUZZ_ENTRY names the entry of fuzz_entries.h it drives.
#include <cstddef>
#include <cstdint>

#include "fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return rvfuzz::RIVULET_FUZZ_ENTRY(data, size);
}
