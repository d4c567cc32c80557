#pragma once

// The results journal on screen: the entries as a Qt list model, and the list
// box that shows them whole, with a horizontal scroll bar for a line wider than
// the box.

#include "journaltable.h"

#include <QAbstractListModel>
#include <QListView>

#include <vector>

class QAction;
class QMenu;

namespace photometer::ui {

class WidestLineDelegate;

// The numbered lines of the concentration text and the reading as they stood
// when "Добавить" was pressed. Entries are never renumbered.
class ExperimentJournal final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ExperimentJournal(QObject* parent);

    void addEntry(const QString& concentrationText, const QString& readingText);
    void clearEntries();

    long long lastEntryNumber() const { return lastEntryNumber_; }
    const std::vector<JournalEntry>& entries() const { return entries_; }
    bool isEmpty() const { return entries_.empty(); }
    QString entryLine(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<JournalEntry> entries_;
    long long lastEntryNumber_ = 0;
};

// An unsorted list box. Appending neither selects nor scrolls; the context menu
// opens with a right click, the Menu key and Shift+F10.
class JournalView final : public QListView {
    Q_OBJECT
public:
    explicit JournalView(QWidget* parent);

    void setModel(QAbstractItemModel* model) override;
    void setContextMenu(QMenu* menu) { contextMenu_ = menu; }
    // Ctrl+C on the list runs this command.
    void setCopyCommand(QAction* command) { copyCommand_ = command; }

protected:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void measureRows(int first, int last);
    // Where the keyboard opens the context menu: below the current line.
    QPoint keyboardMenuAnchor() const;

    WidestLineDelegate* delegate_;
    QMenu* contextMenu_ = nullptr;
    QAction* copyCommand_ = nullptr;
};

} // namespace photometer::ui
