// A prepared report: pages of positioned items with their final text. It can be examined without a
// screen and is drawn by the Renderer. Rectangles are in millimetres from the paper's top-left.
#pragma once

#include "report/Template.h"

#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

namespace report {

struct PreparedItem {
    QRectF rect;
    QString text; // empty for a line
    float lineWidth = 0;
    quint16 font = 0;
    ItemKind kind = ItemKind::Text;
    bool frame = false;
    bool wrap = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
};

struct PreparedPage {
    std::vector<PreparedItem> items;
    // The texts of the page's text items, in the order they were printed.
    QStringList texts() const;
};

class Prepared {
public:
    Prepared(QString name, QPageSize::PageSizeId paper, bool landscape, std::vector<QFont> fonts);

    const QString& name() const { return name_; }
    bool landscape() const { return landscape_; }
    QPageLayout pageLayout() const;
    QSizeF pageSizeMm() const;

    int pageCount() const { return static_cast<int>(pages_.size()); }
    const PreparedPage& page(int index) const { return pages_.at(index); }
    const QFont& font(int index) const { return fonts_.at(index); }

    PreparedPage& addPage();

private:
    QString name_;
    QPageSize::PageSizeId paper_;
    bool landscape_;
    std::vector<QFont> fonts_; // shared by every item that names them
    std::vector<PreparedPage> pages_;
};

} // namespace report
