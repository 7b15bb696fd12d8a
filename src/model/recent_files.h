#pragma once
// The recent-file list for Qt code: the list has a member named like a Qt keyword macro, so
// it is included here with that macro switched off.

#pragma push_macro("slots")
#undef slots
#include "settings/mru_list.h"
#pragma pop_macro("slots")
