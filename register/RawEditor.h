// What the seven table editors share: a grid over one table component with the fields titled by
// their names, the ten-button navigator on the same table, and "Mégsem", which leaves without
// storing. The share, lot and owner editors open locked; the unlock letter typed on "Mégsem"
// makes their table writable.
#pragma once

#include "DbWidgets.h"

#include <QDialog>
#include <QPoint>
#include <functional>
#include <vector>

namespace sql {
class DataSource;
class Table;
} // namespace sql

struct RawEditorSpec {
    sql::Table* table = nullptr;
    sql::DataSource* source = nullptr;
    std::vector<app::GridColumn> columns; // titles left empty: the field names
    bool lockable = false;
    // After "Biztosan törli a sort?" is answered Yes: true when the row must stay (it tells why).
    std::function<bool()> mustStay;
    int clientWidth = 0;
    int clientHeight = 0;
    bool fixedSize = true; // else a resizable window placed at designedAt
    QPoint designedAt;
};

class RawEditor : public QDialog {
    Q_OBJECT
public:
    // "Mégsem", the close box and Esc drop a row edit that is not posted, then close.
    void reject() override;

protected:
    explicit RawEditor(QWidget* parent);
    // Wires the controls of the form after setupUi: the table is read afresh from its first
    // row and, for a lockable editor, made read-only.
    void setupEditor(const RawEditorSpec& spec);
    void Button5Click();
    // The unlock letter typed on "Mégsem" makes the table writable; other keys do nothing.
    bool Button5KeyPress(QKeyEvent* event);
    // The question and the rules before a row is deleted.
    bool confirmDelete();

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RawEditorSpec m_spec;
};
