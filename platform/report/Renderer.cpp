/*
 * Draws a prepared report's pages onto any paged device by scaling each item's millimetre
 * rectangle to device dots. print sets up the device and walks the pages, and writePdf wraps print
 * with a PDF writer.
 */
#include "report/Renderer.h"

#include "report/Error.h"

#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace report {

void Renderer::paintPage(QPainter& painter, int index, double dotsPerMm) const {
    const PreparedPage& page = document_.page(index);
    const auto scaled = [dotsPerMm](const QRectF& mm) {
        return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm,
                      mm.height() * dotsPerMm);
    };
    // -1 is below any index into the font list, so the first text item sets the painter's font;
    // later items switch only when the index changes.
    int currentFont = -1;
    QPen pen(Qt::black);
    for (const PreparedItem& item : page.items) {
        const QRectF rect = scaled(item.rect);
        // Lines and framed text share the pen, whose width is the item's millimetre line width in
        // dots; a line runs from the rect's top-left to bottom-right corner, so a zero-height rect
        // draws a horizontal line.
        if (item.kind == ItemKind::Line || item.frame) {
            pen.setWidthF(item.lineWidth * dotsPerMm);
            painter.setPen(pen);
            if (item.kind == ItemKind::Line) {
                painter.drawLine(rect.topLeft(), rect.bottomRight());
                continue;
            }
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
        }
        if (item.text.isEmpty())
            continue;
        if (item.font != currentFont) {
            painter.setFont(document_.font(item.font));
            currentFont = item.font;
        }
        // Text uses a plain black pen, not the widened frame pen set above.
        painter.setPen(Qt::black);
        const int flags =
            static_cast<int>(item.alignment) | (item.wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
        painter.drawText(rect, flags, item.text);
    }
}

void Renderer::print(QPagedPaintDevice& device) const {
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        printer->setFullPage(true); // positions count from the paper's corner
    device.setPageLayout(document_.pageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        throw Error(QStringLiteral("A(z) %1 jelentés nem nyomtatható.").arg(document_.name()));
    painter.setRenderHint(QPainter::Antialiasing);
    // Dots per millimetre from the device's logical DPI, at 25.4 mm per inch: 1200 dpi gives about
    // 47.24.
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    for (int i = 0; i < document_.pageCount(); ++i) {
        // A new page only between pages, so the first page is drawn on the one begin opened.
        if (i > 0)
            device.newPage();
        paintPage(painter, i, dotsPerMm);
    }
}

void Renderer::writePdf(const QString& path) const {
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Tavrelo"));
    writer.setTitle(QFileInfo(document_.name()).completeBaseName());
    try {
        print(writer);
    } catch (const Error&) {
        throw Error(QStringLiteral("A(z) %1 fájl nem írható.").arg(path));
    }
}

} // namespace report
