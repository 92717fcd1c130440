#pragma once
// Counts the global allocations made on the calling thread while a Count lives. A test binary
// that links CountingAllocator.cpp has its global operator new replaced: keep such tests in a
// binary of their own.

namespace testsupport {

class CountAllocations {
public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;

    // Allocations on this thread since the count began.
    long Made() const;

private:
    long start;
};

}  // namespace testsupport
