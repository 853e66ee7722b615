// Report data sets of the data module: rows of a slot, or rows driven by first/next/end handlers.
#pragma once

#include "report/Source.h"
#include "sql/Dataset.h"

#include <functional>

// Walks a slot from its first row to its end; optional handlers run after it opens and after
// each move to the next row.
class SlotReportDataSet : public report::DataSet {
public:
    explicit SlotReportDataSet(sql::Dataset& rows) : m_rows(rows) {}
    sql::Dataset& rows() const { return m_rows; }
    void first() override;
    void next() override;
    bool eof() const override { return m_rows.eof(); }

    std::function<void()> onOpen;
    std::function<void()> onAdvance;

private:
    sql::Dataset& m_rows;
};

// Rows produced by handlers: first, next and an end-of-rows test; fields come from `rows`.
class UserReportDataSet : public report::DataSet {
public:
    explicit UserReportDataSet(sql::Dataset& rows) : m_rows(rows) {}
    sql::Dataset& rows() const { return m_rows; }
    void first() override;
    void next() override;
    bool eof() const override;

    std::function<void()> onFirst;
    std::function<void()> onNext;
    std::function<bool()> onEof;

private:
    sql::Dataset& m_rows;
};
