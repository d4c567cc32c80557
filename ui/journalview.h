#pragma once

// The results list box: the journal's entries (experimentjournal.h) shown
// whole, with a horizontal scroll bar for a line wider than the box.

#include <QListView>

class QAction;
class QMenu;

namespace photometer::ui {

class WidestLineDelegate;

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
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void measureRows(int first, int last);
    // Where the keyboard opens the context menu: below the current line.
    QPoint keyboardMenuAnchor() const;
    void popupFromKeyboard();

    WidestLineDelegate* delegate_;
    QMenu* contextMenu_ = nullptr;
    QAction* copyCommand_ = nullptr;
};

} // namespace photometer::ui
