#pragma once
// The driver's verdicts: each failed check is printed at once and counted.
#include <string>

void Check(bool ok, const std::string& what);
int FailureCount();
