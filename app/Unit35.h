// "Adatmentés..." / "Adatvisszatöltés..." — the progress window of a backup, a backup file's
// check or a restore.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TForm35;
}
namespace backup {
class Job;
}

class TForm35 : public QDialog {
    Q_OBJECT
public:
    // Runs the job while shown and closes when it ends. With cancel, "Mégse" (and Esc or the
    // close box) stops it while that is still harmless; without it the window cannot be closed.
    TForm35(backup::Job& job, const QString& title, bool cancel, QWidget* parent = nullptr);
    ~TForm35() override;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Button1Click();
    void jobProgressed();
    void jobFinished();

    std::unique_ptr<Ui::TForm35> ui;
    backup::Job& m_job;
    bool m_cancel;
    bool m_started = false;
};
