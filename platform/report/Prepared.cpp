/*
 * Holds one report's laid-out pages: the Preparer appends pages and fills their items, and the
 * page size comes from the paper id and orientation.
 */
#include "report/Prepared.h"

namespace report {

QStringList PreparedPage::texts() const {
    QStringList out;
    for (const PreparedItem& item : items)
        if (item.kind == ItemKind::Text)
            out << item.text;
    return out;
}

Prepared::Prepared(QString name, QPageSize::PageSizeId paper, bool landscape,
                   std::vector<QFont> fonts)
    : name_(std::move(name)), paper_(paper), landscape_(landscape), fonts_(std::move(fonts)) {}

QPageLayout Prepared::pageLayout() const {
    // No margins, so fullRect is the whole paper.
    return QPageLayout(QPageSize(paper_),
                       landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

QSizeF Prepared::pageSizeMm() const {
    return pageLayout().fullRect(QPageLayout::Millimeter).size();
}

// The returned reference lasts only until the next addPage, since emplace_back may reallocate.
PreparedPage& Prepared::addPage() {
    pages_.emplace_back();
    return pages_.back();
}

} // namespace report
