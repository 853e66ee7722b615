// Draws a prepared report. The one drawing code for the preview, the printer and the PDF file.
#pragma once

#include "report/Prepared.h"

#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace report {

class Renderer {
public:
    explicit Renderer(const Prepared& document) : document_(document) {}

    // Draws one page; dotsPerMm converts the page's millimetres to the painter's units, and
    // fonts are taken at the painter device's resolution.
    void paintPage(QPainter& painter, int index, double dotsPerMm) const;
    // Sets the device to the report's paper and orientation and draws every page on it.
    // Throws Error when the device cannot be painted on.
    void print(QPagedPaintDevice& device) const;
    // Writes the report as a PDF file. Throws Error when the file cannot be written.
    void writePdf(const QString& path) const;

private:
    const Prepared& document_;
};

} // namespace report
