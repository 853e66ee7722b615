// The modal preview of a prepared report: the pages, zoom in and out, a PDF export and close.
// Ctrl+P prints to the system's default printer.
#pragma once

#include "report/Prepared.h"

#include <QDialog>
#include <functional>

class QPrinter;
class QPrintPreviewWidget;

namespace report {

class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    // Asks the operator for the PDF file's name; an empty text cancels.
    using FileNameAsker = std::function<QString(QWidget* parent)>;

    explicit PreviewDialog(Prepared document, QWidget* parent = nullptr);

    const Prepared& document() const { return document_; }
    // Replaces the save-file dialog (tests).
    void setPdfFileNameAsker(FileNameAsker asker) { askPdfFileName_ = std::move(asker); }

    void zoomIn();
    void zoomOut();
    void printToDefaultPrinter();
    void exportPdf();

private:
    void paintPreview(QPrinter* printer);

    Prepared document_;
    FileNameAsker askPdfFileName_;
    QPrintPreviewWidget* view_ = nullptr;
};

} // namespace report
