/*
 * Builds the preview dialog around a QPrintPreviewWidget, which asks for pages through
 * paintPreview; paintPreview hands them to Renderer at the text-measuring resolution. The toolbar
 * buttons zoom the view by a fixed factor, export to PDF and close the dialog. The PDF file name
 * comes from a replaceable file-name asker. The Print shortcut renders the same Prepared document
 * straight to the default printer. Each output path builds a fresh Renderer over document_, so the
 * preview, the printer and the PDF share one drawing code, and each runs that rendering inside
 * ui::guarded with the dialog as parent.
 */
#include "report/PreviewDialog.h"

#include "report/Error.h"
#include "report/Renderer.h"
#include "report/TextMeasure.h"
#include "ui/Dialogs.h"
#include "ui/Wiring.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace report {
namespace {

// Factor for one zoom click: two clicks in from 100% give 156.25%, and one click out undoes one
// click in.
constexpr double zoomStep = 1.25;

QString askWithFileDialog(QWidget* parent) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Mentés PDF-be"), QString(),
                                        QStringLiteral("PDF fájl (*.pdf)"));
}

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Not auto-default, so focusing a toolbar button does not make it the dialog's default button
    // that Enter would press.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The file-name asker starts as the save-file dialog; setPdfFileNameAsker can replace it any time
// before exportPdf runs.
PreviewDialog::PreviewDialog(Prepared document, QWidget* parent)
    : QDialog(parent), document_(std::move(document)), askPdfFileName_(askWithFileDialog) {
    setWindowTitle(QStringLiteral("Nyomtatási kép"));
    setObjectName(QStringLiteral("reportPreview"));
    resize(900, 700);

    auto* zoomInButton = button(QStringLiteral("Nagyítás"), "zoomInButton", this);
    auto* zoomOutButton = button(QStringLiteral("Kicsinyítés"), "zoomOutButton", this);
    auto* pdfButton = button(QStringLiteral("Mentés PDF-be"), "pdfButton", this);
    auto* closeButton = button(QStringLiteral("Bezárás"), "closeButton", this);
    // The page count is read once, when the dialog is built.
    auto* pages = new QLabel(QStringLiteral("%1 oldal").arg(document_.pageCount()), this);
    pages->setObjectName(QStringLiteral("pageCountLabel"));

    view_ = new QPrintPreviewWidget(this);
    view_->setObjectName(QStringLiteral("pageView"));
    view_->setZoomMode(QPrintPreviewWidget::FitToWidth);
    // Fitting to the width while a vertical scroll bar comes and goes never settles when a page
    // is about as high as the view: each narrows or widens the other. A bar that is always there
    // keeps the width the zoom is fitted to.
    ui::child<QGraphicsView>(view_, QString())->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The widget calls paintPreview with its own printer whenever it needs the pages drawn.
    connect(view_, &QPrintPreviewWidget::paintRequested, this, &PreviewDialog::paintPreview);

    auto* tools = new QHBoxLayout;
    tools->addWidget(zoomInButton);
    tools->addWidget(zoomOutButton);
    tools->addWidget(pdfButton);
    tools->addStretch();
    tools->addWidget(pages);
    tools->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(view_, 1);

    connect(zoomInButton, &QPushButton::clicked, this, &PreviewDialog::zoomIn);
    connect(zoomOutButton, &QPushButton::clicked, this, &PreviewDialog::zoomOut);
    connect(pdfButton, &QPushButton::clicked, this, &PreviewDialog::exportPdf);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* print = new QShortcut(QKeySequence::Print, this);
    connect(print, &QShortcut::activated, this, &PreviewDialog::printToDefaultPrinter);
}

void PreviewDialog::paintPreview(QPrinter* printer) {
    // Drawn at the resolution the lines were measured at, so wrapped text breaks where the
    // layout made room for it (the preview's own printer has the screen's resolution).
    printer->setResolution(TextMeasure::kDpi);
    ui::guarded(this, [&] { Renderer(document_).print(*printer); });
}

void PreviewDialog::zoomIn() {
    view_->zoomIn(zoomStep);
}

void PreviewDialog::zoomOut() {
    view_->zoomOut(zoomStep);
}

void PreviewDialog::printToDefaultPrinter() {
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    // Without a system default printer the operator gets a notice and nothing is printed.
    if (printerInfo.isNull()) {
        ui::messages().information(this, QStringLiteral("Nincs alapértelmezett nyomtató."));
        return;
    }
    ui::guarded(this, [&] {
        QPrinter printer(printerInfo, QPrinter::HighResolution);
        // The print job is named after the report file without its last extension, so
        // stock.month.rep becomes stock.month.
        printer.setDocName(QFileInfo(document_.name()).completeBaseName());
        Renderer(document_).print(printer);
    });
}

void PreviewDialog::exportPdf() {
    QString path = askPdfFileName_(this);
    if (path.isEmpty())
        return;
    // Only a path with no extension gets .pdf: summary becomes summary.pdf, while summary.txt or
    // archive.v2 are kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    ui::guarded(this, [&] { Renderer(document_).writePdf(path); });
}

} // namespace report
