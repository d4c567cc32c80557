#include "journalview.h"

#include "accessibility.h"
#include "focusstyle.h"
#include "windowtoolkit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace photometer::ui {

// With uniform item sizes the view asks one line for the size of all (a view
// that measures every line lays 100 000 of them out again at each append); this
// delegate answers with the widest line seen, so that no line is cut.
class WidestLineDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    int lineWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        return QStyledItemDelegate::sizeHint(option, index).width();
    }
    void include(int width) { widest_ = std::max(widest_, width); }
    void reset() { widest_ = 0; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(std::max(size.width(), widest_));
        return size;
    }

private:
    int widest_ = 0;
};

namespace {

// Draws the list's border over its viewport and scroll bars: at fractional
// scales Qt rounds the viewport's device rectangle outward, and at 150 % the
// viewport would paint over the bottom line of the border.
class BorderOverlay final : public QWidget {
    Q_OBJECT
public:
    explicit BorderOverlay(QWidget& list)
        : QWidget(&list)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        list.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        // The colour of the style's own frame round a list.
        QPainter painter(this);
        // The focus ring inside it is the focus style's, as on any list.
        drawPixelBorder(painter, rect(), edgeColour(palette()));
    }
};

} // namespace

JournalView::JournalView(QWidget* parent)
    : QListView(parent)
    , delegate_(new WidestLineDelegate(this))
{
    (new BorderOverlay(*this))->raise();
    setItemDelegate(delegate_);
    setUniformItemSizes(true);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerItem);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
}

bool JournalView::event(QEvent* event)
{
    // The frame is drawn by the overlay alone, so that no second, misplaced
    // copy of it shows at fractional scales.
    if (event->type() == QEvent::Paint)
        return true;
    return QListView::event(event);
}

void JournalView::setModel(QAbstractItemModel* model)
{
    QListView::setModel(model);
    delegate_->reset();
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            delegate_->reset();
            measureRows(0, this->model()->rowCount() - 1);
        });
        measureRows(0, model->rowCount() - 1);
    }
}

void JournalView::measureRows(int first, int last)
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int row = first; row <= last; ++row)
        delegate_->include(delegate_->lineWidth(option, model()->index(row, 0)));
}

void JournalView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    measureRows(start, end);
    QListView::rowsInserted(parent, start, end);
}

void JournalView::changeEvent(QEvent* event)
{
    QListView::changeEvent(event);
    if (event->type() == QEvent::FontChange && model()) {
        delegate_->reset();
        measureRows(0, model()->rowCount() - 1);
        scheduleDelayedItemsLayout();
    }
}

QPoint JournalView::keyboardMenuAnchor() const
{
    const QRect line = visualRect(currentIndex());
    const QPoint local = line.isValid() && viewport()->rect().intersects(line)
                             ? QPoint(line.left(), line.bottom())
                             : QPoint(0, 0);
    return viewport()->mapToGlobal(local);
}

void JournalView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!contextMenu_)
        return;
    if (event->reason() == QContextMenuEvent::Mouse)
        contextMenu_->popup(event->globalPos());
    else
        popupFromKeyboard();
    event->accept();
}

void JournalView::popupFromKeyboard()
{
    contextMenu_->popup(keyboardMenuAnchor());
    // As a menu of the menu bar opened by a key: the first command is current,
    // so that Enter runs the command a screen reader has just named.
    const QList<QAction*> commands = contextMenu_->actions();
    const auto first = std::find_if(commands.begin(), commands.end(), [](const QAction* action) {
        return action->isEnabled() && action->isVisible() && !action->isSeparator();
    });
    if (first != commands.end())
        contextMenu_->setActiveAction(*first);
}

void JournalView::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    // A screen reader says how many entries the list holds as it takes the
    // focus, but not the one the focus stands on: that is said next, once Qt
    // has told the reader of the focus.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (const QModelIndex current = currentIndex(); current.isValid() && hasFocus())
                announce(*window(), current.data(Qt::AccessibleTextRole).toString());
        },
        Qt::QueuedConnection);
}

void JournalView::mousePressEvent(QMouseEvent* event)
{
    // A right click opens the context menu and nothing else: Qt's view would
    // select the line under it, which a classic list box does not.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void JournalView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        if (contextMenu_)
            popupFromKeyboard();
        return;
    }
    // Qt's view takes Ctrl+C for itself and copies only the current line.
    if (event->matches(QKeySequence::Copy)) {
        if (copyCommand_)
            copyCommand_->trigger(); // nothing while the journal is empty and it is disabled
        return;
    }
    // Esc belongs to the window (Enter the view leaves alone itself).
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace photometer::ui

#include "journalview.moc"
