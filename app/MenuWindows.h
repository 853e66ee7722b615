// The windows the main menu opens, by menu entry.
#pragma once

#include "Unit1.h"

MenuWindows registerMenuWindows();
