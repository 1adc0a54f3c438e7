#pragma once
// The hook through which the fluid's loops are spread over worker threads: the platform's range
// runner (fixed chunks, so results do not depend on the number of threads).
#include "platform/workers/range_runner.h"

namespace rv::fluid {

using rv::forRange;
using rv::RangeChunks;
using rv::RangeRunner;
using rv::reduceRange;

}  // namespace rv::fluid
