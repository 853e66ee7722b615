// Backups from the program: the main menu's "Adatmentés..." and "Adatvisszatöltés...", and the
// automatic backup when the program ends.
#pragma once

class QWidget;

namespace app {

// "Adatmentés...": asks for a file, then writes the backup there with a progress bar.
void backupOnDemand(QWidget* parent);
// "Adatvisszatöltés...": asks for a file, checks it, asks before it restores, restores it.
void restoreOnDemand(QWidget* parent);
// At the program's normal end: a backup into the backups folder when the last automatic one is
// a day old or there is none. A failure is reported once; the program ends anyway.
void backupAtEnd(QWidget* parent);

} // namespace app
