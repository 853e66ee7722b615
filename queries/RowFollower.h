// A window's details follow the current row of its list: whenever the list stands on another
// key, or has been read again, the details are read for the row it now stands on.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace sql {
class Dataset;
}

class RowFollower : public QObject {
    Q_OBJECT
public:
    // `show` reads the details of the current row of `rows`, told apart by `keyField`. A move
    // of the row (grid, navigator, keyboard, search, re-sort) runs it under the standard error
    // guard of `window`.
    RowFollower(sql::Dataset& rows, QString keyField, std::function<void()> show, QWidget* window);

    // Reads the details unless they are those of the current row already; throws what `show`
    // throws. Nothing while the list is closed.
    void follow();

    // While held, moves of the list are not followed: the list is being read again, or a print
    // walks it. Whoever holds it calls follow() afterwards where the row may have changed.
    class Pause {
    public:
        explicit Pause(RowFollower& follower) : m_follower(follower) { ++m_follower.m_paused; }
        ~Pause() { --m_follower.m_paused; }
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        RowFollower& m_follower;
    };

private:
    QString currentKey() const;

    sql::Dataset& m_rows;
    QString m_keyField;
    std::function<void()> m_show;
    QWidget* m_window;
    std::optional<QString> m_shown; // key of the row whose details are shown
    int m_paused = 0;
};

// Puts lists back on the rows they stood on once a print has walked them, so the window shows
// what it showed before.
class KeptRows {
public:
    KeptRows(std::initializer_list<sql::Dataset*> lists);
    ~KeptRows();
    KeptRows(const KeptRows&) = delete;
    KeptRows& operator=(const KeptRows&) = delete;

private:
    std::vector<std::pair<sql::Dataset*, int>> m_rows;
};
