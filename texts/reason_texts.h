#pragma once
// Why an entry failed, in the short words of the result list's last column
// and of the console program's lines.
#include <string>

#include "engine/outcomes.h"

// Empty for Reason::None; "ошибка N" for another error of the system.
std::string ReasonText(Reason reason, unsigned long systemCode);

// Follows the reason of an item that could not be put back from a
// temporary name; the name it bears follows.
extern const char kLeftUnderName[];
