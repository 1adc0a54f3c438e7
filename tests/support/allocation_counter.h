#pragma once
// Counts the program's allocations while switched on (the test program replaces operator new).

namespace rv::test {

void countAllocations(bool on);
long allocationsCounted();

}  // namespace rv::test
