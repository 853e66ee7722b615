/*
 * Defines the hand-over strings and clears them all at once; as globals they start out empty.
 */
#include "Handover.h"

QString g_entry_caption;
QString g_list_order;
QString g_lot_key;
QString g_owner_key;
QString g_owner_prefix;
QString g_owner_caller;
QString g_agent_key;

namespace app {
void resetHandover() {
    for (QString* v : {&g_entry_caption, &g_list_order, &g_lot_key, &g_owner_key, &g_owner_prefix,
                       &g_owner_caller, &g_agent_key})
        v->clear();
}
} // namespace app
