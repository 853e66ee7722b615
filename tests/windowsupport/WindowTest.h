// Playing the operator in tests: scripted message boxes and modal windows run by a script.
#pragma once

#include "ui/Dialogs.h"

#include <QDialog>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QTableView;

namespace windowtest {

struct Message {
    enum class Kind { Information, Confirm, Question, Error };
    Kind kind;
    QString text;
};

// Records every box; a confirmation is answered from a queue ("Yes" when it is empty), or, with
// realBoxes set, by whoever answers the real box.
class ScriptedMessages : public ui::MessageService {
public:
    void information(QWidget*, const QString& text) override;
    ui::Confirm confirm(QWidget*, const QString& text) override;
    bool question(QWidget*, const QString& text) override;
    void error(QWidget*, const QString& text) override;

    std::vector<Message> shown;
    std::deque<ui::Confirm> confirmAnswers;
    std::deque<bool> questionAnswers;
    std::unique_ptr<ui::MessageService> realBoxes;

    QStringList texts() const;
    void clear() { shown.clear(); }
};

// Installs a ScriptedMessages for the whole test program and returns it.
ScriptedMessages& installScriptedMessages();

// Each modal window shown runs the next step: the window is shown (not blocking), the step plays
// the operator, and the window's result is returned. Without a step the window is shown and
// closed at once.
using ModalStep = std::function<void(QDialog&)>;
class ModalScript {
public:
    ModalScript();
    ~ModalScript();
    void then(ModalStep step) { m_steps.push_back(std::move(step)); }
    // Class names of the windows shown, in order.
    QStringList shownWindows;
    bool finished() const { return m_steps.empty(); }

private:
    std::deque<ModalStep> m_steps;
};

// Helpers for steps.
void typeInto(QDialog& window, const char* edit, const QString& text);
void click(QDialog& window, const char* button);
// Clicks the title of the grid's column headed `title` with the mouse, as the operator does,
// scrolling the grid sideways first when the column is out of sight.
void clickColumnTitle(QTableView& grid, const QString& title);
// Types text key by key into a control, as the operator does (any letter, Hungarian ones too).
void typeKeys(QWidget* control, const QString& text);

} // namespace windowtest
