/*
 * Shows a backup::Job's progress and closes with its result. The job starts only after the
 * window's first show. Progress signals update the label, the bar and the cancel button, and the
 * finished signal ends the dialog as Accepted only for Outcome::Done. Cancelling works only when
 * the window was built with cancel and the job reports itself cancellable.
 */
#include "Unit35.h"

#include "Windows.h"
#include "ui_Unit35.h"

#include "backup/Job.h"

#include <QTimer>

TForm35::TForm35(backup::Job& job, const QString& title, bool cancel, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TForm35>()), m_job(job), m_cancel(cancel) {
    ui->setupUi(this);
    setWindowTitle(title);
    app::fixDialog(this, 420, 120);
    if (!cancel)
        setWindowFlag(Qt::WindowCloseButtonHint, false);
    ui->Button1->setVisible(cancel);
    ui->ProgressBar1->setRange(0, 100);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm35::Button1Click);
    connect(&m_job, &backup::Job::progressed, this, &TForm35::jobProgressed);
    connect(&m_job, &backup::Job::finished, this, &TForm35::jobFinished);
}

TForm35::~TForm35() = default;

void TForm35::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // Once the window is up and its event loop runs.
    QTimer::singleShot(0, this, [this] {
        if (m_job.outcome() == backup::Job::Outcome::Running)
            m_job.start(); // finished() closes the window, even when it comes at once
        else
            jobFinished();
    });
}

void TForm35::Button1Click() {
    if (m_cancel && m_job.cancellable())
        m_job.cancel();
}

void TForm35::reject() {
    Button1Click(); // the window closes when the job has stopped
}

void TForm35::jobProgressed() {
    ui->Label1->setText(m_job.phase());
    ui->ProgressBar1->setValue(m_job.percent());
    ui->Button1->setEnabled(m_job.cancellable());
}

void TForm35::jobFinished() {
    ui->ProgressBar1->setValue(m_job.percent());
    done(m_job.outcome() == backup::Job::Outcome::Done ? Accepted : Rejected);
}
