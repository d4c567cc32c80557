#include "accessibility.h"

#include "controls.h"
#include "photometer.h"
#include "spokentext.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <tuple>
#include <utility>

namespace photometer::ui {

namespace {

// The about window's OK: a label that acts as a button, pressed by its action.
class ClickableLabelAccessible final : public QAccessibleWidget {
public:
    explicit ClickableLabelAccessible(ClickableLabel* label)
        : QAccessibleWidget(label, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked()"));
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<ClickableLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            emit static_cast<ClickableLabel*>(widget())->clicked();
    }
};

// The piece of text of the given kind that holds offset, as [start, end). A
// text box holds one line, so a line, sentence or paragraph is all of it. (Qt's
// own reading of words spins for ever at the end of the text, and its lines
// are line-break opportunities: "0,5" read as "0,".)
std::pair<int, int> pieceAt(const QString& text, int offset, QAccessible::TextBoundaryType type)
{
    const int length = static_cast<int>(text.size());
    offset = std::clamp(offset, 0, length);
    if (type == QAccessible::CharBoundary)
        return offset < length ? std::pair{offset, offset + 1} : std::pair{length, length};
    if (type != QAccessible::WordBoundary || length == 0)
        return {0, length};
    // The word the caret stands in, or the last one when it stands at the end.
    const int at = std::min(offset, length - 1);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(at);
    const int start =
        finder.isAtBoundary() ? at : std::max(0, static_cast<int>(finder.toPreviousBoundary()));
    finder.setPosition(at);
    const qsizetype next = finder.toNextBoundary();
    return {start, next < 0 ? length : static_cast<int>(next)};
}

// A text box as a screen reader reads and edits it: the program's own and
// Qt's (the save and print dialogs' name boxes), for Qt's own reading breaks a
// box's one line at line-break opportunities ("0,5" read as "0,") and reads a
// password box as nothing. What it reads is what the box shows: dots for a
// password.
class LineEditAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit* box)
        : QAccessibleWidget(box, QAccessible::EditableText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->displayText();
        // Named by its caption ("Имя файла:", Qt's), without the colon a voice
        // reads out: Orca 48 says the box's own name, not its caption's.
        if (t == QAccessible::Name && box()->accessibleName().isEmpty())
            return spokenCaption(QAccessibleWidget::text(t));
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value)
            replaceText(0, characterCount(), text);
        else
            QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !box()->isReadOnly();
        state.readOnly = box()->isReadOnly();
        state.selectableText = true;
        // Said as a password box, whose text a reader does not spell out.
        state.passwordEdit = box()->echoMode() != QLineEdit::Normal;
        return state;
    }

    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index == 0 && box()->hasSelectedText()) {
            *start = box()->selectionStart();
            *end = *start + static_cast<int>(box()->selectedText().size());
        }
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { box()->deselect(); }
    void setSelection(int, int start, int end) override { box()->setSelection(start, end - start); }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }

    QString text(int start, int end) const override
    {
        const QString all = box()->displayText();
        start = std::clamp(start, 0, static_cast<int>(all.size()));
        end = std::clamp(end < 0 ? static_cast<int>(all.size()) : end, start,
                         static_cast<int>(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(box()->displayText().size()); }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override
    {
        std::tie(*start, *end) = pieceAt(box()->displayText(), offset, type);
        return text(*start, *end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override
    {
        const int here = pieceAt(box()->displayText(), offset, type).first;
        return here > 0 ? textAtOffset(here - 1, type, start, end) : nothing(start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override
    {
        const int past = pieceAt(box()->displayText(), offset, type).second;
        return past < characterCount() ? textAtOffset(past, type, start, end) : nothing(start, end);
    }

    QRect characterRect(int offset) const override
    {
        const QString all = box()->displayText();
        if (offset < 0 || offset >= all.size())
            return {};
        // Measured from the caret, the one place in the text Qt tells.
        const QFontMetrics metrics(box()->font());
        const QRect caret = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = caret.center().x() + metrics.horizontalAdvance(all.left(offset)) -
                      metrics.horizontalAdvance(all.left(box()->cursorPosition()));
        const QRect local(x, caret.top(), metrics.horizontalAdvance(all.at(offset)),
                          caret.height());
        return {box()->mapToGlobal(local.topLeft()), local.size()};
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return box()->cursorPositionAt(box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override { box()->setCursorPosition(start); }
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override
    {
        if (box()->isReadOnly())
            return;
        box()->setSelection(start, end - start);
        // As a paste: refused whole where the program's box would cut it.
        if (auto* own = qobject_cast<TextBox*>(box()); own && !own->holds(text))
            return;
        box()->insert(text);
    }

private:
    QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }
    static QString nothing(int* start, int* end)
    {
        *start = *end = -1;
        return {};
    }
};

// The diaphragm read as the reading D it gives, from 0 to 180: a screen reader
// says the value at each move, and the position behind it is shown nowhere.
class DiaphragmAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit DiaphragmAccessible(DiaphragmSlider* slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QString::fromStdString(diaphragmReading(slider()->value()).readingText);
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return diaphragmReading(slider()->value()).reading; }
    void setCurrentValue(const QVariant& value) override
    {
        for (int position = slider()->minimum(); position <= slider()->maximum(); ++position) {
            if (diaphragmReading(position).reading == value.toInt())
                slider()->setValue(position);
        }
    }
    QVariant maximumValue() const override { return readingAt(slider()->minimum()); }
    QVariant minimumValue() const override { return readingAt(slider()->maximum()); }
    QVariant minimumStepSize() const override { return 1; }

private:
    QSlider* slider() const { return static_cast<QSlider*>(widget()); }
    static int readingAt(int position) { return diaphragmReading(position).reading; }
};

// The property that holds the name a menu command is said by.
constexpr auto spokenNameProperty = "photometer.spokenName";

// A menu command said by a name of its own: Qt's item says the caption, with
// the "?" and "..." a voice reads out. Otherwise as Qt's own item.
class MenuCommandAccessible final : public QAccessibleInterface,
                                    public QAccessibleActionInterface {
public:
    explicit MenuCommandAccessible(QAction* command)
        : command_(command)
    {
    }

    bool isValid() const override { return command_ && owner(); }
    QObject* object() const override { return command_; }
    QWindow* window() const override
    {
        QWidget* menu = owner();
        return menu ? menu->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(owner());
    }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && command_->menu()
                   ? QAccessible::queryAccessibleInterface(command_->menu())
                   : nullptr;
    }
    int childCount() const override { return command_->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && command_->menu() && child->object() == command_->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* menu = child(0);
        return menu && menu->rect().contains(x, y) ? menu : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return command_->property(spokenNameProperty).toString();
        if (t == QAccessible::Accelerator)
            return command_->shortcut().isEmpty()
                       ? QKeySequence::mnemonic(command_->text()).toString()
                       : command_->shortcut().toString();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        QRect area;
        if (auto* bar = qobject_cast<QMenuBar*>(owner()))
            area = bar->actionGeometry(command_).translated(bar->mapToGlobal(QPoint()));
        else if (auto* menu = qobject_cast<QMenu*>(owner()))
            area = menu->actionGeometry(command_).translated(menu->mapToGlobal(QPoint()));
        return area;
    }
    QAccessible::Role role() const override
    {
        return command_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        QWidget* menu = owner();
        state.invisible = !menu->isVisible() || !command_->isVisible();
        if (auto* bar = qobject_cast<QMenuBar*>(menu))
            state.focused = bar->activeAction() == command_;
        else if (auto* popup = qobject_cast<QMenu*>(menu))
            state.focused = popup->activeAction() == command_;
        state.disabled = command_->isSeparator() || !command_->isEnabled();
        state.checkable = command_->isCheckable();
        state.checked = command_->isChecked();
        state.hasPopup = command_->menu() != nullptr;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override
    {
        if (command_->isSeparator())
            return {};
        return {command_->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override
    {
        if (!command_->isEnabled())
            return;
        if (name == pressAction()) {
            command_->trigger();
        } else if (name == showMenuAction()) {
            if (command_->menu()->isVisible())
                command_->menu()->hide();
            else if (auto* bar = qobject_cast<QMenuBar*>(owner()))
                bar->setActiveAction(command_);
            else if (auto* menu = qobject_cast<QMenu*>(owner()))
                menu->setActiveAction(command_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The menu or menu bar the command stands in.
    QWidget* owner() const
    {
        if (!command_)
            return nullptr;
        for (QObject* holder : command_->associatedObjects()) {
            if (qobject_cast<QMenu*>(holder) || qobject_cast<QMenuBar*>(holder))
                return static_cast<QWidget*>(holder);
        }
        return nullptr;
    }

    QPointer<QAction> command_;
};

// The property that names the control whose work a label shows, and the one
// that tells, once set, that its window has been read through once.
constexpr auto controllerProperty = "photometer.controller";
constexpr auto readOnceProperty = "photometer.readOnce";

// A label that shows what a control does (the figures of the table of
// points, the outcome of a check) once its window has been read through:
// Orca reads a dialog's every label not tied to a control each time the
// dialog comes back, after each message box and save dialog. Tied to its
// control, it is read when it changes, or reached by Tab.
class ControlledLabelAccessible final : public QAccessibleWidget {
public:
    explicit ControlledLabelAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto related = QAccessibleWidget::relations(match);
        auto* controller = widget()->property(controllerProperty).value<QObject*>();
        if ((match & QAccessible::Controlled) && controller &&
            widget()->property(readOnceProperty).toBool()) {
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(controller))
                related.append({iface, QAccessible::Controlled});
        }
        return related;
    }
};

// A notification no one sees, which a screen reader reads out when it
// "appears", and the status bar that holds a window's: Orca says a
// notification without the word "уведомление" before it when it stands in one.
class Notification final : public QWidget {
    Q_OBJECT
public:
    explicit Notification(QWidget* holder)
        : QWidget(holder)
    {
        setObjectName(QStringLiteral("announcement"));
        setFixedSize(0, 0);
        hide();
    }
};

class Notifications final : public QWidget {
    Q_OBJECT
public:
    explicit Notifications(QWidget& window)
        : QWidget(&window)
    {
        setObjectName(QStringLiteral("announcements"));
        setAccessibleName(QStringLiteral("Сообщения"));
        setFixedSize(0, 0);
        hide();
        // A reader asks for a notification's text only when it gets to its
        // event: a text set again at once would be heard in place of the one
        // before. Each of a few notifications in turn holds one text.
        constexpr int count = 4;
        for (int i = 0; i < count; ++i)
            new Notification(this);
    }
};

// Qt asks once for each class of the object, the most derived first.
QAccessibleInterface* accessibleControl(const QString&, QObject* object)
{
    if (auto* command = qobject_cast<QAction*>(object);
        command && command->property(spokenNameProperty).isValid())
        return new MenuCommandAccessible(command);
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (qobject_cast<ShapeWidget*>(object) || qobject_cast<PictureWidget*>(object) ||
        qobject_cast<LineArtWidget*>(object))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (qobject_cast<LineWidget*>(object))
        return new QAccessibleWidget(widget, QAccessible::Separator);
    if (qobject_cast<Notification*>(object))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    if (qobject_cast<Notifications*>(object))
        return new QAccessibleWidget(widget, QAccessible::StatusBar);
    // The program's boxes, and Qt's dialogs': with Qt's own reading Orca said
    // the save dialog's "Результаты опытов.csv" as "Результаты опытов.cs".
    if (auto* box = qobject_cast<QLineEdit*>(object);
        box && (qobject_cast<TextBox*>(box) || qobject_cast<QDialog*>(box->window())))
        return new LineEditAccessible(box);
    if (auto* diaphragm = qobject_cast<DiaphragmSlider*>(object))
        return new DiaphragmAccessible(diaphragm);
    if (auto* label = qobject_cast<ClickableLabel*>(object))
        return new ClickableLabelAccessible(label);
    if (auto* label = qobject_cast<QLabel*>(object);
        label && label->property(controllerProperty).isValid())
        return new ControlledLabelAccessible(label);
    return nullptr;
}

} // namespace

void installAccessibleControls()
{
    static const bool installed =
        (QAccessible::installFactory(accessibleControl), maskPasswordsForReaders(), true);
    (void)installed;
}

namespace {

// The update handler that was there before the masking one.
QAccessible::UpdateHandler passedOn = nullptr;

QString masked(const QLineEdit& box, const QString& text)
{
    if (box.echoMode() == QLineEdit::NoEcho)
        return {};
    const QChar mask(box.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &box));
    return QString(text.size(), mask);
}

void maskPasswordText(QAccessibleEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(event->object());
    const bool secret = box && box->echoMode() != QLineEdit::Normal;
    // Handed on through Qt's own path: with this handler out of the way for
    // the call, to the one before it or to the desktop's bridge.
    QAccessible::installUpdateHandler(passedOn);
    if (secret && event->type() == QAccessible::TextInserted) {
        const auto* typed = static_cast<QAccessibleTextInsertEvent*>(event);
        QAccessibleTextInsertEvent hidden(box, typed->changePosition(),
                                          masked(*box, typed->textInserted()));
        QAccessible::updateAccessibility(&hidden);
    } else if (secret && event->type() == QAccessible::TextRemoved) {
        const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        QAccessibleTextRemoveEvent hidden(box, removed->changePosition(),
                                          masked(*box, removed->textRemoved()));
        QAccessible::updateAccessibility(&hidden);
    } else if (secret && event->type() == QAccessible::TextUpdated) {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        QAccessibleTextUpdateEvent hidden(box, updated->changePosition(),
                                          masked(*box, updated->textRemoved()),
                                          masked(*box, updated->textInserted()));
        QAccessible::updateAccessibility(&hidden);
    } else {
        QAccessible::updateAccessibility(event);
    }
    QAccessible::installUpdateHandler(&maskPasswordText);
}

} // namespace

void maskPasswordsForReaders()
{
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(&maskPasswordText);
    if (before != &maskPasswordText)
        passedOn = before;
}

namespace {

// Marks a window's controlled labels as read once the window has first gone
// to the back.
class ReadOnceWatch final : public QObject {
    Q_OBJECT
public:
    explicit ReadOnceWatch(QLabel& label)
        : QObject(&label)
        , label_(label)
    {
        label.window()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowDeactivate) {
            watched->removeEventFilter(this);
            label_.setProperty(readOnceProperty, true);
            deleteLater();
        }
        return false;
    }

private:
    QLabel& label_;
};

} // namespace

namespace {

void tieToController(QLabel& label, QWidget& controller)
{
    label.setProperty(controllerProperty, QVariant::fromValue<QObject*>(&controller));
    // Qt's own, made as the label got its text, gives way to the one that knows.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&label);
        made && !dynamic_cast<ControlledLabelAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void readWithWindowOnce(QLabel& label, QWidget& controller)
{
    tieToController(label, controller);
    new ReadOnceWatch(label);
}

void readWithControlOnly(QLabel& label, QWidget& controller)
{
    label.setProperty(readOnceProperty, true);
    tieToController(label, controller);
}

void sayMenuCommandAs(QAction& command, const QString& spoken)
{
    command.setProperty(spokenNameProperty, spoken);
    // One Qt made before this gives way.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&command);
        made && !dynamic_cast<MenuCommandAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void setCommandEnabled(QAction& command, bool enabled)
{
    if (command.isEnabled() == enabled)
        return;
    command.setEnabled(enabled);
    // A command gets its accessible item once a reader has looked into its menu.
    if (QAccessible::queryAccessibleInterface(&command)) {
        QAccessible::State changed;
        changed.disabled = true;
        QAccessibleStateChangeEvent event(&command, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void sayLabelAs(QWidget& window, const QString& shown, const QString& spoken)
{
    for (auto* label : window.findChildren<QLabel*>()) {
        if (label->text() == shown)
            label->setAccessibleName(spoken);
    }
}

ReadersNotTold::ReadersNotTold()
    : told_(QAccessible::installUpdateHandler([](QAccessibleEvent*) {}))
{
}

ReadersNotTold::~ReadersNotTold()
{
    end();
}

void ReadersNotTold::end()
{
    if (!std::exchange(ended_, true))
        QAccessible::installUpdateHandler(told_);
}

void sayCaptionsWithoutColons(QWidget& window)
{
    for (auto* label : window.findChildren<QLabel*>()) {
        if (label->buddy() && label->accessibleName().isEmpty())
            label->setAccessibleName(spokenCaption(label->text()));
    }
}

namespace {

void (*announcementsHeard)(const QWidget&, const QString&) = nullptr;

} // namespace

void hearAnnouncements(void (*heard)(const QWidget& window, const QString& text))
{
    announcementsHeard = heard;
}

void announce(QWidget& window, const QString& text)
{
    if (announcementsHeard)
        announcementsHeard(window, text);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Said at once: it answers the key the student has just pressed.
    QAccessibleAnnouncementEvent announcement(&window, text);
    announcement.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&announcement);
#else
    // Qt has no announcement event before 6.8: a notification no one sees "appears".
    auto* holder = window.findChild<Notifications*>(QString(), Qt::FindDirectChildrenOnly);
    if (!holder)
        holder = new Notifications(window);
    // The one said longest ago, made the first, so that the latest is found first.
    const QList<Notification*> notifications =
        holder->findChildren<Notification*>(QString(), Qt::FindDirectChildrenOnly);
    Notification* announcement = notifications.constLast();
    announcement->lower();
    announcement->setAccessibleName(text);
    QAccessibleEvent shown(announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#endif
}

namespace {

// A text said with the focus: held in the accessible description of the widget
// the focus stands on, which a screen reader reads as it says where the focus
// is, until the user does something there or the focus leaves. A notification
// sent as a window comes back is dropped by Orca when it lags (it prunes all
// but focus and selection events once 50 are queued); the focus is never dropped.
class SpokenWithFocus final : public QObject {
    Q_OBJECT
public:
    static void attach(QWidget& widget, const QString& text)
    {
        auto* held = widget.findChild<SpokenWithFocus*>(QString(), Qt::FindDirectChildrenOnly);
        if (!held)
            held = new SpokenWithFocus(widget);
        held->add(text);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusOut:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
            restore();
            break;
        default:
            break;
        }
        return false;
    }

private:
    explicit SpokenWithFocus(QWidget& widget)
        : QObject(&widget)
        , widget_(widget)
        , original_(widget.accessibleDescription())
    {
        widget.installEventFilter(this);
        // A click on a list or a table lands on its viewport.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(&widget))
            area->viewport()->installEventFilter(this);
    }
    void add(const QString& text)
    {
        const QString before = held_.isEmpty() ? original_ : held_;
        held_ = before.isEmpty() ? text : before + QStringLiteral(". ") + text;
        widget_.setAccessibleDescription(held_);
    }
    void restore()
    {
        widget_.removeEventFilter(this);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(&widget_))
            area->viewport()->removeEventFilter(this);
        // The widget may have put a description of its own in the meantime.
        if (widget_.accessibleDescription() == held_)
            widget_.setAccessibleDescription(original_);
        // Out of the widget's children at once, so that a text said next holds anew.
        setParent(nullptr);
        deleteLater();
    }

    QWidget& widget_;
    const QString original_;
    QString held_;
};

// Holds an announcement until its window is in front again with nothing over it.
class AnnouncementWhenBack final : public QObject {
    Q_OBJECT
public:
    AnnouncementWhenBack(QWidget& window, const QString& text, QWidget& announcer)
        : QObject(&window)
        , window_(window)
        , announcer_(&announcer)
        , text_(text)
    {
        window.installEventFilter(this);
    }
    void add(const QString& text) { text_ += QStringLiteral(". ") + text; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            window_.removeEventFilter(this);
            // Out of the window's children at once: what is said next waits anew.
            setParent(nullptr);
            // Qt gives the focus back, and tells the reader, just after this.
            if (QWidget* focus = window_.focusWidget())
                SpokenWithFocus::attach(*focus, text_);
            else
                QMetaObject::invokeMethod(
                    &window_,
                    [announcer = announcer_, text = text_] {
                        if (announcer)
                            announce(*announcer, text);
                    },
                    Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
    QPointer<QWidget> announcer_;
    QString text_;
};

} // namespace

void announceWhenBack(QWidget& window, const QString& text, QWidget* announcer)
{
    // The window may be a modal dialog itself.
    const QWidget* modal = QApplication::activeModalWidget();
    if (window.isActiveWindow() && (!modal || modal == window.window()) &&
        !QApplication::activePopupWidget()) {
        // Back already (under load the focus can come back before the dialog
        // has returned): what a lagging reader has yet to say of the focus
        // takes it, or else it hears of the change.
        if (QWidget* focus = window.focusWidget())
            SpokenWithFocus::attach(*focus, text);
        else
            announce(announcer ? *announcer : window, text);
        return;
    }
    // One waiting per window, so that what is said keeps its order.
    if (auto* waiting =
            window.findChild<AnnouncementWhenBack*>(QString(), Qt::FindDirectChildrenOnly))
        waiting->add(text);
    else
        new AnnouncementWhenBack(window, text, announcer ? *announcer : window);
}

} // namespace photometer::ui

#include "accessibility.moc"
