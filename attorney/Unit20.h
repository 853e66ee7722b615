// "Meghatalmazók listája" — the principals of one agent: every share he collects for, with its
// principal, lot, fraction and area, and his total area.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TForm20;
}

namespace app {
class ColumnSort;
}

class TForm20 : public QDialog {
    Q_OBJECT
public:
    explicit TForm20(QWidget* parent = nullptr);
    ~TForm20() override;

    // Every way of closing ("Mégsem", the close box, Esc) first gives the rows left without an
    // agent to this agent.
    void done(int result) override;

protected:
    // Runs the opening steps when the window is opened (not when the window system shows it
    // again).
    void showEvent(QShowEvent* event) override;

private:
    // The agent's rows by principal name and his total.
    void openingSteps();
    // Re-reads the agent's rows in the order of that ORDER BY line; the first row is current.
    void openPrincipals(const QString& orderBy);
    // The agent's total area, the sum of the share areas of his rows (0 without rows).
    double totalArea();
    void showTotal();
    // Rows inserted without an agent (their agent code below zero) become this agent's.
    void assignRowsWithoutAgent();
    void Button1Click(); // "Új meghatalmazó"
    void Button8Click(); // "Sor törlése"
    void Button5Click(); // "Nyomtat"
    void DBGrid1TitleClick(const QString& title);

    std::unique_ptr<Ui::TForm20> ui;
    std::unique_ptr<app::ColumnSort> m_sort;
};
