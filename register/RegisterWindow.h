// What the lot and owner registers share: list, detail panel, search, re-sort, navigation,
// picker hand-back and the delete sequence. Each register supplies its own statements and texts.
#pragma once

#include "DbWidgets.h"
#include "ListBehaviours.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

namespace sql {
class DataSource;
class Query;
} // namespace sql

struct RegisterSpec {
    sql::Query* list = nullptr;        // the shared list slot
    sql::DataSource* source = nullptr; // its data source
    app::ListDefault listDefault;      // statement, searched field, caption
    QString fromLine;                  // "  FROM hrsz " for the re-sort statements
    std::vector<app::SortColumn> sorts;
    std::vector<app::GridColumn> columns;
    std::vector<QString> detailFields; // shown by DBText1, DBText2, ...
    int clientWidth = 0;
    int clientHeight = 0;
};

struct DeleteSteps {
    std::function<bool()> blocked; // shows its own message when the row must stay
    std::function<qint64()> count; // rows of the table
    std::function<void()> remove;  // deletes the highlighted row
    QString deletedText;           // "Az helyrajzi sor törlölve!"
    QString failedText;            // "Hiba: HRSZ DELETE törlésekor"
};

class RegisterWindow : public QDialog {
    Q_OBJECT
public:
    explicit RegisterWindow(QWidget* parent);

protected:
    // Wires the controls of the form (found by their designer names) after setupUi, then runs
    // the creation steps: the list in its default order, and its caption for the opening.
    void setupRegister(const RegisterSpec& spec);
    virtual void Button1Click() = 0; // "Új"
    virtual void Button2Click() = 0; // "Módosít"
    virtual void Button3Click() = 0; // "Töröl"
    virtual void Button4Click() = 0; // "Nyomtat"
    // Re-reads the list in its default order; it stands on its first row.
    void reopenList();
    // The list for the opening steps: read again unless it was read on creation just before.
    void openList();
    // Title click on DBGrid1: re-sort by the register's table; other titles do nothing.
    void DBGrid1TitleClick(const QString& title);
    void deleteHighlighted(const DeleteSteps& steps);
    // Connects a button's click to a handler under the standard error guard.
    void onClick(const char* button, std::function<void()> handler);

    // Runs the opening steps when the window is opened (not when the window system shows it
    // again).
    void showEvent(QShowEvent* event) override;
    // The list in its default order with the caption of g_list_order; a register adds its own.
    virtual void openingSteps();

private:
    RegisterSpec m_spec;
    std::unique_ptr<app::ColumnSort> m_sort;
    QLabel* m_caption = nullptr;
    bool m_listJustRead = false;
};
