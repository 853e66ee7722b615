// The report component the windows print through ("frNyomtat"): variables, orientation, template,
// modal preview, over the data module's slots, tables and report data sets.
#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace reports {

// Sets a report variable, text or number; it keeps its value until set again.
void setVariable(const QString& name, const QVariant& value);
// Switches the printer to landscape; nothing switches it back.
void setLandscape();
// Loads the template by bare file name from the working directory (a failure throws and the
// calling action stops), prepares it over the data module and shows the modal preview.
void showReport(const QString& templateName, QWidget* parent);

} // namespace reports
