// Hand-over variables: how windows pass modes, keys and choices to each other.
#pragma once

#include <QString>

extern QString g_entry_caption; // mode of an entry dialog (new-mode or modify-mode text)
extern QString g_list_order;    // order caption a list window shows when it opens
extern QString g_lot_key;       // code of the row just saved by the lot or share entry dialog
extern QString g_owner_key;     // an owner code (jKod)
extern QString g_owner_prefix;  // beginning of an owner name typed in the share entry dialog
extern QString g_owner_caller;  // "Tulajdoni lapról" when the owner register is a picker
extern QString g_agent_key;     // an agent's code

namespace app {
// Empties every hand-over variable (a fresh start; tests).
void resetHandover();
} // namespace app
