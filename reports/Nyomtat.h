// The report component the windows print through ("frNyomtat"): variables, orientation, template,
// modal preview, over the data module's slots, tables and report data sets.
#pragma once

#include "report/Prepared.h"

#include <QString>
#include <QVariant>

class QWidget;

namespace reports {

// Sets a report variable, text or number; it keeps its value for the rest of the run, until
// set again.
void setVariable(const QString& name, const QVariant& value);
QVariant variable(const QString& name);
// Asks for landscape pages for the next print only; every print starts in its template's
// orientation.
void setLandscape();
// Loads the template by bare file name from the working directory (a failure throws and the
// calling action stops), prepares it over the data module and shows the modal preview. A failure
// while preparing is shown in the report's error box, with no preview.
void showReport(const QString& templateName, QWidget* parent);
// Loads and prepares without showing; throws on any failure. For a print that must be ready
// before its action records anything.
report::Prepared prepareReport(const QString& templateName);
void showPrepared(report::Prepared document, QWidget* parent);

} // namespace reports
