// A check of a fuzz target that failed: one line on standard error saying what was wrong and
// where, then the abort that makes the input a finding.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzzing {

[[noreturn]] inline void Finding(const char* what, const char* file = __builtin_FILE(),
                                 int line = __builtin_LINE()) {
    std::fprintf(stderr, "finding: %s (%s:%d)\n", what, file, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzzing
