// Runs a template over its data sets and lays the printed bands out on pages: the page header at
// the top and the page footer at the bottom of every page, the title once at the start, each
// master row (and its detail rows) in turn, the summary once after the last row.
#pragma once

#include "report/Prepared.h"
#include "report/Source.h"
#include "report/Template.h"
#include "report/TextMeasure.h"

#include <QDateTime>

namespace report {

class Preparer {
public:
    // The page is landscape when the template says so or this print asks for it.
    Preparer(const Template& tmpl, Environment& environment, bool landscape = false,
             const QDateTime& printedAt = QDateTime::currentDateTime());

    // Throws Error for an unknown data set or field; whatever a data set throws passes through.
    Prepared run();

private:
    void startPage();
    void finishPage();
    void printBand(const Band& band);
    void walk(const DataBands& bands);
    void addToTotals();
    // Evaluates the band's items into scratch_, relative to the band; returns the band's height.
    double layOut(const Band& band);
    // The height of a band from its template alone, for the room kept for the page footer.
    double nominalHeight(const Band& band) const;
    void place(double top);

    const Template& tmpl_;
    Environment& environment_;
    Prepared document_;
    TextMeasure measure_;
    Scope scope_;
    std::vector<double> sums_;
    std::vector<PreparedItem> scratch_;
    PreparedPage* page_ = nullptr;
    double cursor_ = 0;
    double bodyBottom_ = 0;
    double footerTop_ = 0;
    bool bodyUsed_ = false;
};

} // namespace report
