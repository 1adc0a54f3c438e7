#pragma once
// Counts the program's allocations while switched on: a test program that uses it gets the
// counting operator new and delete of allocation_counter.cpp in place of the standard ones.

namespace rv::test {

void countAllocations(bool on);
long allocationsCounted();

}  // namespace rv::test
