// What the window benchmarks share: boxes printed instead of shown, waiting for a preview's
// first page, and first-and-median timing.
#pragma once

#include "ui/Dialogs.h"

#include <QString>
#include <functional>
#include <vector>

class QDialog;

namespace bench {

// Prints every box a window would show; confirmations say yes, questions `answer`.
class PrintedBoxes : public ui::MessageService {
public:
    explicit PrintedBoxes(bool answer = true) : m_answer(answer) {}
    void information(QWidget*, const QString& text) override;
    ui::Confirm confirm(QWidget*, const QString&) override { return ui::Confirm::Yes; }
    bool question(QWidget*, const QString&) override { return m_answer; }
    void error(QWidget*, const QString& text) override;

private:
    bool m_answer;
};

// Shows a dialog and waits until its print preview, if it has one, has painted its first page.
void showUntilPainted(QDialog& dialog);

// Prints the first of the times (ms) and the median, least and most of the others.
void report(const char* what, std::vector<double> ms);
// Runs an action `runs` times and reports its times.
void measure(const char* what, const std::function<void()>& action, int runs = 6);

} // namespace bench
