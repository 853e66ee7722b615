/*
 * Bookkeeping shared by every job. start runs the subclass's begin once and turns a thrown
 * BackupError into a Failed end. progressed fires only on a real change, and finish keeps only the
 * first outcome. runToEnd drives a job to its end without windows.
 */
#include "Job.h"

#include "BackupError.h"

#include <QEventLoop>

namespace backup {

void Job::start() {
    if (m_started)
        return;
    m_started = true;
    try {
        begin();
    } catch (const BackupError& e) {
        finish(Outcome::Failed, e.message());
    }
}

void Job::setProgress(int percent) {
    // For example, 130 becomes 100; reports that arrive after the end are dropped, so a finished
    // job's percent stays put.
    percent = qBound(0, percent, 100);
    if (percent == m_percent || m_outcome != Outcome::Running)
        return;
    m_percent = percent;
    emit progressed();
}

void Job::setPhase(const QString& phase) {
    if (phase == m_phase)
        return;
    m_phase = phase;
    emit progressed();
}

void Job::finish(Outcome outcome, const QString& message) {
    if (m_outcome != Outcome::Running)
        return;
    m_outcome = outcome;
    m_message = message;
    if (outcome == Outcome::Done)
        m_percent = 100;
    emit finished();
}

Job::Outcome runToEnd(Job& job) {
    QEventLoop loop;
    // The connection is made before start because start can finish at once; in that case the
    // Running check skips exec, since quit has already fired.
    QObject::connect(&job, &Job::finished, &loop, &QEventLoop::quit);
    job.start();
    if (job.outcome() == Job::Outcome::Running)
        loop.exec();
    return job.outcome();
}

} // namespace backup
