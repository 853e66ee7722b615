// "Meghatalmazottak listája" — the agents list: every agent once; a new agent, deleting an agent
// with all his powers, and the principals of the highlighted agent.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TForm21;
}

namespace app {
class ColumnSort;
}

class TForm21 : public QDialog {
    Q_OBJECT
public:
    explicit TForm21(QWidget* parent = nullptr);
    ~TForm21() override;

protected:
    // Runs the opening steps when the window is opened (not when the window system shows it
    // again).
    void showEvent(QShowEvent* event) override;

private:
    // The agents by name, standing on the agent of g_agent_key (else the first).
    void openingSteps();
    // Re-reads the agents in the order of that ORDER BY line; the first row is current.
    void openAgents(const QString& orderBy);
    void Button1Click(); // "Kiválaszt"
    void Button2Click(); // "Új"
    void Button4Click(); // "Töröl"
    void DBGrid1TitleClick(const QString& title);

    std::unique_ptr<Ui::TForm21> ui;
    std::unique_ptr<app::ColumnSort> m_sort;
};
