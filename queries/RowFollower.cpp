#include "RowFollower.h"

#include "sql/Dataset.h"
#include "ui/Dialogs.h"

#include <QWidget>

RowFollower::RowFollower(sql::Dataset& rows, QString keyField, std::function<void()> show,
                         QWidget* window)
    : QObject(window), m_rows(rows), m_keyField(std::move(keyField)), m_show(std::move(show)),
      m_window(window) {
    // Rows read again may hold other figures for the same key.
    connect(&rows, &sql::Dataset::resultChanged, this, [this] { m_shown.reset(); });
    connect(&rows, &sql::Dataset::currentChanged, this, [this] {
        if (m_paused == 0)
            ui::guarded(m_window, [this] { follow(); });
    });
}

// A shared slot may hold rows without the key while another window uses it: no key then.
QString RowFollower::currentKey() const {
    return m_rows.fieldIndex(m_keyField) < 0 ? QString() : m_rows.currentText(m_keyField);
}

void RowFollower::follow() {
    if (!m_rows.active())
        return;
    const QString key = currentKey();
    if (m_shown == key)
        return;
    m_show();
    m_shown = key;
}

KeptRows::KeptRows(std::initializer_list<sql::Dataset*> lists) {
    for (sql::Dataset* rows : lists)
        m_rows.emplace_back(rows, rows->currentRow());
}

KeptRows::~KeptRows() {
    for (const auto& [rows, row] : m_rows)
        if (row >= 0 && row < rows->loadedRows())
            rows->setCurrentRow(row);
}
