// The report component a print action uses: load a template by name, then prepare it over the
// program's data and show the modal preview.
#pragma once

#include "report/Prepared.h"
#include "report/Source.h"
#include "report/Template.h"

#include <QString>
#include <optional>

class QWidget;

namespace report {

class Report {
public:
    // Opens the template (a bare name is looked up in the current working directory) and
    // replaces the template loaded before. Throws Error naming the file when it cannot be opened
    // or read; the template loaded before then stays.
    void load(const QString& fileName);
    bool isLoaded() const { return template_.has_value(); }
    // Throws Error when nothing is loaded.
    const Template& loadedTemplate() const;

    // Runs the data sets and lays out the pages, in landscape when the template says so or this
    // print asks for it. Throws Error, or whatever a data set throws.
    Prepared prepare(Environment& environment, bool landscape = false) const;
    // Prepares and shows the preview through ui::showModal; returns when it closes. A failure
    // while preparing is shown in the report's error box instead, with no preview.
    void showReport(Environment& environment, QWidget* parent = nullptr,
                    bool landscape = false) const;
    // Shows pages prepared before.
    static void showPrepared(Prepared document, QWidget* parent = nullptr);

private:
    std::optional<Template> template_;
};

} // namespace report
