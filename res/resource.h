#pragma once
// Resource and command ids, shared by the resource script and the code.
#include "res/icon_ids.h"
#include "res/main_ids.h"
#include "res/about_ids.h"
#include "res/folder_ids.h"
