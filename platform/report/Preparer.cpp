/*
 * Walks the template once, keeping a cursor in millimetres on the current page. layOut first
 * evaluates each band into scratch_, relative to the band, and place then puts it at the cursor.
 * When a band would cross bodyBottom_ on a page that already holds body bands, the footer is
 * placed, a new page starts with its header, and the band is evaluated again. Totals grow once per
 * master row before that row's band prints, so a master band's SUM already includes its own row.
 */
#include "report/Preparer.h"

#include "conv/Conventions.h"
#include "report/Error.h"

#include <algorithm>

namespace report {
namespace {

// Called twice in the constructor: once for the prepared document and once for measuring.
std::vector<QFont> fontsOf(const Template& tmpl) {
    std::vector<QFont> fonts;
    fonts.reserve(tmpl.fonts.size());
    for (const FontDesc& desc : tmpl.fonts)
        fonts.push_back(desc.toFont());
    return fonts;
}

DataSet& resolve(Environment& environment, const QString& name) {
    DataSet* dataSet = environment.dataSet(name);
    if (!dataSet)
        throw Error(QStringLiteral("A(z) %1 adathalmaz nem található.").arg(name));
    return *dataSet;
}

} // namespace

Preparer::Preparer(const Template& tmpl, Environment& environment, bool landscape,
                   const QDateTime& printedAt)
    : tmpl_(tmpl), environment_(environment),
      document_(tmpl.fileName, tmpl.page.paper, tmpl.page.landscape || landscape, fontsOf(tmpl)),
      measure_(fontsOf(tmpl)), sums_(tmpl.sums.size(), 0.0) {
    scope_.environment = &environment_;
    scope_.date = conv::dateToText(printedAt.date());
    scope_.time = printedAt.time().toString(QStringLiteral("hh:mm:ss"));
    scope_.sums = &sums_;
    const QSizeF paper = document_.pageSizeMm();
    // The footer's room is fixed up front from the template alone; for example 297 mm paper, a 10
    // mm bottom margin and a 15 mm footer put the footer top at 272.
    const double footer = tmpl_.pageFooter ? nominalHeight(*tmpl_.pageFooter) : 0;
    footerTop_ = paper.height() - tmpl_.page.marginBottom - footer;
    bodyBottom_ = footerTop_;
}

Prepared Preparer::run() {
    // Every data set is looked up before anything runs, so a wrong name stops the report at once.
    for (const DataBands& bands : tmpl_.data) {
        resolve(environment_, bands.master.dataSet);
        if (bands.detail)
            resolve(environment_, bands.detail->dataSet);
    }
    startPage();
    if (tmpl_.title)
        printBand(*tmpl_.title);
    for (const DataBands& bands : tmpl_.data)
        walk(bands);
    if (tmpl_.summary)
        printBand(*tmpl_.summary);
    finishPage();
    return std::move(document_);
}

void Preparer::walk(const DataBands& bands) {
    DataSet& master = resolve(environment_, bands.master.dataSet);
    // The detail set is walked again from its first row for every master row.
    for (master.first(); !master.eof(); master.next()) {
        // The count of rows printed so far, so [COUNT] shows the row's 1-based number in the
        // master band and the total in the summary.
        ++scope_.masterRows;
        addToTotals();
        printBand(bands.master);
        if (!bands.detail)
            continue;
        DataSet& detail = resolve(environment_, bands.detail->dataSet);
        for (detail.first(); !detail.eof(); detail.next())
            printBand(*bands.detail);
    }
}

void Preparer::addToTotals() {
    for (std::size_t i = 0; i < tmpl_.sums.size(); ++i) {
        const FieldRef& ref = tmpl_.sums[i];
        // A missing field stops the report even if no printed band uses it; a blank value is
        // skipped and a non-number stops it.
        const std::optional<QString> text = environment_.fieldText(ref.component, ref.field);
        if (!text)
            throw Error(QStringLiteral("A(z) %1 mező nem található.").arg(ref.display()));
        if (text->trimmed().isEmpty())
            continue;
        const std::optional<double> number = parseNumber(*text);
        if (!number)
            throw Error(
                QStringLiteral("A(z) %1 mező értéke nem szám: %2").arg(ref.display(), *text));
        sums_[i] += *number;
    }
}

void Preparer::startPage() {
    page_ = &document_.addPage();
    scope_.page = document_.pageCount();
    cursor_ = tmpl_.page.marginTop;
    // A page with no body bands yet takes the next band whatever its height, so a band taller than
    // the body prints overflowing instead of forcing pages without end.
    bodyUsed_ = false;
    if (tmpl_.pageHeader) {
        // The header is laid out and placed at once, and the cursor moves below it.
        const double height = layOut(*tmpl_.pageHeader);
        place(cursor_);
        cursor_ += height;
    }
}

void Preparer::finishPage() {
    if (tmpl_.pageFooter) {
        layOut(*tmpl_.pageFooter);
        // The footer is evaluated when the page closes, so [PAGE#] shows that page's number, and
        // it sits at footerTop_ wherever the cursor is.
        place(footerTop_);
    }
}

void Preparer::printBand(const Band& band) {
    double height = layOut(band);
    if (bodyUsed_ && cursor_ + height > bodyBottom_) {
        finishPage();
        startPage();
        height = layOut(band); // the header and footer used the scratch items; [PAGE#] moved on
    }
    place(cursor_);
    cursor_ += height;
    bodyUsed_ = true;
}

double Preparer::layOut(const Band& band) {
    scratch_.clear();
    // A negative band height counts as 0; the band grows to its lowest item.
    double height = std::max(band.height, 0.0);
    for (const Item& item : band.items) {
        PreparedItem out;
        out.kind = item.kind;
        out.lineWidth = static_cast<float>(item.lineWidth);
        if (item.kind == ItemKind::Line) {
            out.rect = QRectF(item.x, item.y, item.width, item.height);
        } else {
            out.text = item.text.evaluate(scope_);
            out.font = static_cast<quint16>(item.font);
            out.alignment = item.alignment;
            out.frame = item.frame;
            out.wrap = item.wrap;
            // A negative item height means one line of its font; wrapping can only make it taller.
            double h = item.height >= 0 ? item.height : measure_.lineHeight(item.font);
            if (item.wrap)
                h = std::max(h, measure_.wrappedHeight(item.font, item.width, out.text));
            out.rect = QRectF(item.x, item.y, item.width, h);
        }
        // Item y is relative to the band, so the bottom is y + h.
        height = std::max(height, out.rect.bottom());
        scratch_.push_back(std::move(out));
    }
    return height;
}

double Preparer::nominalHeight(const Band& band) const {
    double height = std::max(band.height, 0.0);
    for (const Item& item : band.items) {
        const double h = item.kind == ItemKind::Text && item.height < 0
                             ? measure_.lineHeight(item.font)
                             : item.height;
        height = std::max(height, item.y + h);
    }
    return height;
}

void Preparer::place(double top) {
    const QPointF origin(tmpl_.page.marginLeft, top);
    for (PreparedItem& item : scratch_) {
        // Items become page coordinates here, shifted by the left margin and the given top.
        item.rect.translate(origin);
        page_->items.push_back(std::move(item));
    }
    // The items were moved out, so the emptied entries are dropped.
    scratch_.clear();
}

} // namespace report
