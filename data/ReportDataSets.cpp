/*
 * Report data sets that step through a query's rows: the slot kind moves its rows and then calls
 * an optional handler, while the user kind lets its set handlers replace the move.
 */
#include "ReportDataSets.h"

void SlotReportDataSet::first() {
    m_rows.first();
    if (onOpen)
        onOpen();
}

void SlotReportDataSet::next() {
    m_rows.next();
    if (onAdvance && !m_rows.eof())
        onAdvance();
}

void UserReportDataSet::first() {
    if (onFirst)
        onFirst();
    else
        m_rows.first();
}

void UserReportDataSet::next() {
    if (onNext)
        onNext();
    else
        m_rows.next();
}

bool UserReportDataSet::eof() const {
    return onEof ? onEof() : m_rows.eof();
}
