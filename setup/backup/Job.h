// A long piece of work that runs while the event loop goes on: it reports how far it is, can be
// cancelled while that is still harmless, and ends exactly once.
#pragma once

#include <QObject>
#include <QString>

namespace backup {

class Job : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Running, Done, Failed, Cancelled };

    // Starts the work; finished() follows once, from the event loop or at once on an early
    // failure.
    void start();
    // Asks the work to stop; finished() follows with Cancelled unless it could no longer stop.
    virtual void cancel() = 0;
    // False once the work has reached the step that can no longer be undone.
    virtual bool cancellable() const { return outcome() == Outcome::Running; }

    Outcome outcome() const { return m_outcome; }
    // Why the work failed or stopped, for the operator.
    const QString& message() const { return m_message; }
    int percent() const { return m_percent; }
    const QString& phase() const { return m_phase; }

signals:
    void progressed();
    void finished();

protected:
    virtual void begin() = 0;
    void setProgress(int percent);
    void setPhase(const QString& phase);
    // Ends the work; later calls are ignored.
    void finish(Outcome outcome, const QString& message = {});

private:
    Outcome m_outcome = Outcome::Running;
    bool m_started = false;
    QString m_message;
    QString m_phase;
    int m_percent = 0;
};

// Runs a job in a local event loop until it ends (for programs without windows).
Job::Outcome runToEnd(Job& job);

} // namespace backup
