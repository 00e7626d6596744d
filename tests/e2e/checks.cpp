/*
 * Keeps one failure count per process and flushes each message so a crash cannot lose it.
 */
#include "checks.h"

#include <cstdio>

namespace {

int failures = 0;

}  // namespace

void Check(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::printf("FAIL: %s\n", what.c_str());
    std::fflush(stdout);
}

int FailureCount() { return failures; }
