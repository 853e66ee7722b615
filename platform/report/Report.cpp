/*
 * Loads a template, prepares it against an environment and shows the result in a modal
 * PreviewDialog. Preparation failures are reported in an error box instead.
 */
#include "report/Report.h"

#include "report/Error.h"
#include "report/Preparer.h"
#include "report/PreviewDialog.h"
#include "report/TemplateParser.h"
#include "ui/Dialogs.h"

#include <exception>

namespace report {

void Report::load(const QString& fileName) {
    // The assignment happens only after parsing returns, so a throwing load leaves the earlier
    // template in place.
    template_ = TemplateParser::load(fileName);
}

const Template& Report::loadedTemplate() const {
    if (!template_)
        throw Error(QStringLiteral("Nincs betöltött jelentéssablon."));
    return *template_;
}

Prepared Report::prepare(Environment& environment, bool landscape) const {
    return Preparer(loadedTemplate(), environment, landscape).run();
}

void Report::showReport(Environment& environment, QWidget* parent, bool landscape) const {
    std::optional<Prepared> document;
    QString failure;
    // Only preparing is inside the try; the preview is shown after it, so an exception from the
    // dialog is not reported as a preparation failure.
    try {
        document.emplace(prepare(environment, landscape));
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        // Exceptions not derived from std::exception still get a generic message.
        failure = QStringLiteral("Ismeretlen hiba.");
    }
    if (!document) {
        ui::messages().error(parent,
                             QStringLiteral("A jelentés nem készíthető el.\n%1").arg(failure));
        return;
    }
    showPrepared(std::move(*document), parent);
}

void Report::showPrepared(Prepared document, QWidget* parent) {
    PreviewDialog dialog(std::move(document), parent);
    ui::showModal(dialog);
}

} // namespace report
