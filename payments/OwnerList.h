// The owner list of the payment and storno windows: the tab "Tulajdonos" with search and
// column-title re-sort on ZQ30, and the tab "Adata" with the highlighted owner's fields.
#pragma once

#include "ListBehaviours.h"

#include <QString>
#include <memory>

class QDialog;
class QLabel;

class OwnerList {
public:
    // Wires Edit1, Button6, Label18, DBGrid1, DBNavigator1 and DBText1 ... DBText10 of the form.
    explicit OwnerList(QDialog* form);
    ~OwnerList();

    // The list in name order, standing on the owner of g_owner_key (else on its first owner).
    void reopen();
    void setCaption(const QString& caption);
    // jKod of the highlighted owner; empty when the list has no row.
    static QString highlightedCode();

    static const QString kNameOrder;

private:
    std::unique_ptr<app::ColumnSort> m_sort;
    QLabel* m_caption;
};
