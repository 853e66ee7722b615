/*
 * Builds the shared table editor. setupEditor stores the spec, sizes the window, reopens the
 * table, and wires the grid, the navigator and "Mégsem". Key presses on "Mégsem" reach
 * Button5KeyPress through the event filter installed on it. The navigator asks confirmDelete
 * before each delete, and reject cancels an unposted row edit before the window closes.
 * setupEditor has to run after setupUi, because it finds every control by its designer name.
 */
#include "RawEditor.h"

#include "UnlockLetter.h"
#include "Windows.h"

#include "sql/Table.h"
#include "ui/Dialogs.h"
#include "ui/Wiring.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

RawEditor::RawEditor(QWidget* parent) : QDialog(parent) {}

void RawEditor::setupEditor(const RawEditorSpec& spec) {
    m_spec = spec;
    if (spec.fixedSize)
        app::fixDialog(this, spec.clientWidth, spec.clientHeight);
    else {
        resize(spec.clientWidth, spec.clientHeight);
        move(spec.designedAt);
    }

    // The table as it stands now, from its first row; a lockable one starts read-only.
    spec.table->close();
    spec.table->open();
    if (spec.lockable)
        spec.table->setReadOnly(true);

    ui::child<app::DbGrid>(this, "DBGrid1")->setDataSource(spec.source, spec.columns);
    auto* navigator = ui::child<app::DbNavigator>(this, "DBNavigator1");
    navigator->setDataSource(spec.source);
    navigator->showAllButtons();
    // A false answer from confirmDelete stops the navigator's delete, so the row stays.
    navigator->setBeforeDelete([this] { return confirmDelete(); });

    auto* cancel = ui::child<QPushButton>(this, "Button5");
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { Button5Click(); });
    // The filter routes this button's key presses to eventFilter, where the unlock letter is
    // caught.
    cancel->installEventFilter(this);
}

void RawEditor::Button5Click() {
    reject();
}

void RawEditor::reject() {
    // The cancel runs under the standard error guard, and only then does the dialog close.
    ui::guarded(this, [this] { m_spec.table->cancel(); });
    QDialog::reject();
}

bool RawEditor::Button5KeyPress(QKeyEvent* event) {
    if (!m_spec.lockable || !editors::isUnlockLetter(event->text()))
        return false;
    m_spec.table->setReadOnly(false);
    // Returning true consumes the letter, so the button does not also react to it.
    return true;
}

bool RawEditor::confirmDelete() {
    if (!ui::messages().question(this, QStringLiteral("Biztosan törli a sort?")))
        return false;
    // mustStay is asked only after Yes, and an editor with no mustStay deletes on Yes alone.
    return !(m_spec.mustStay && m_spec.mustStay());
}

void RawEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // In a locked editor, focus goes to "Mégsem" so the unlock letter can be typed there at once.
    if (!event->spontaneous() && m_spec.lockable)
        ui::child<QPushButton>(this, "Button5")->setFocus();
}

bool RawEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->objectName() == QLatin1String("Button5"))
        return Button5KeyPress(static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}
