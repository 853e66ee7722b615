// What the new-agent and principal pickers share: the owner list with its search, the highlighted
// owner's data, "Kiválaszt" writing the power-of-attorney rows in one transaction, "Mégsem".
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;

namespace sql {
class DataSource;
class Query;
} // namespace sql

class OwnerPicker : public QDialog {
    Q_OBJECT
public:
    explicit OwnerPicker(QWidget* parent);

protected:
    // Wires the controls of the form (found by their designer names) after setupUi.
    void setupPicker(sql::Query& list, sql::DataSource& source, int clientWidth, int clientHeight);
    sql::Query& list() const { return *m_list; }
    QLabel* orderCaption() const { return m_caption; }
    // The owner list by name; it stands on its first row.
    void reopenList();
    // The code (jKod) of the highlighted owner; empty when the list is empty.
    QString highlightedOwner() const;

    // Runs the picker's writes in one transaction; they return the number of rows they changed.
    // A failure rolls every write back and shows the picker's error message. When the writes
    // changed nothing although the owner has shares, the operator is told that they are already
    // listed. False when the writes failed.
    bool writeRows(const QString& owner, const std::function<quint64()>& writes);

    // "Kiválaszt": the picker's own choice.
    virtual void Button1Click() = 0;
    // Runs the picker's own steps when it is opened (not when the window system shows it again).
    void showEvent(QShowEvent* event) override;

private:
    bool ownerHasShares(const QString& owner) const;

    sql::Query* m_list = nullptr;
    QLabel* m_caption = nullptr;
};
