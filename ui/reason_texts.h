#pragma once
// Why an entry failed, in the short words of the result list's last column.
#include <string>

#include "engine/outcomes.h"

// Empty for Reason::None; "ошибка N" for another error of the system.
std::string ReasonText(Reason reason, unsigned long systemCode);
