#pragma once

// What a screen reader is given beyond Qt's own: roles for the controls of
// controls.h (the eyepiece halves as pictures with a brightness, the about
// window's OK label as a button), the text box's text, the enabled state of
// menu commands, and announcements of what changed without a change of focus.

class QAccessibleEvent;
class QAction;
class QLabel;
class QString;
class QWidget;

namespace photometer::ui {

// Installs the accessibility factory and, once, maskPasswordsForReaders;
// cheap after the first call.
void installAccessibleControls();

// Qt hands a screen reader the characters typed into or deleted from a
// password box as they are, and Orca says them aloud: from now on each goes
// as the box's mask character, on top of the update handler installed before.
void maskPasswordsForReaders();

// A menu command said by spoken, its caption shown as it is ("О программе..."
// said "О программе", "?" said "Справка"). Call before the menu is first shown.
void sayMenuCommandAs(QAction& command, const QString& spoken);

// Enables or disables a menu command and tells a screen reader. Qt's desktop
// bridge sends nothing when a command's enabled state changes, so a reader that
// caches states would go on hearing a command as unavailable once it has seen it so.
void setCommandEnabled(QAction& command, bool enabled);

// A label that shows the work of controller (a figure, an outcome): read with
// its window the first time the window comes up, and from then on as it
// changes or when reached, not again each time the window comes back. Call
// before the window is shown.
void readWithWindowOnce(QLabel& label, QWidget& controller);

// The label of window that shows shown is said as spoken: a message box's
// text, whose quotation marks, colons and brackets a voice would read out.
void sayLabelAs(QWidget& window, const QString& shown, const QString& spoken);
// The captions of window's controls (a dialog of the toolkit's own: "Имя
// файла:") said without the colon a voice would read out.
void sayCaptionsWithoutColons(QWidget& window);

// A label whose text the name of controller says already (a unit): never
// read with its window, only with its control.
void readWithControlOnly(QLabel& label, QWidget& controller);

// While it lives, or until end(), no screen reader is told of any change:
// for a window being made, which no reader needs to hear of before it shows.
class ReadersNotTold {
public:
    ReadersNotTold();
    ~ReadersNotTold();
    ReadersNotTold(const ReadersNotTold&) = delete;
    ReadersNotTold& operator=(const ReadersNotTold&) = delete;
    void end();

private:
    void (*told_)(QAccessibleEvent*);
    bool ended_ = false;
};

// Has a screen reader say text now, whatever has the focus; nothing shows on screen.
void announce(QWidget& window, const QString& text);
// Each text announce() says, with the window it is said through, also goes to
// heard (none: nowhere): how a test hears it on a machine with no screen reader.
void hearAnnouncements(void (*heard)(const QWidget& window, const QString& text));
// The same once window is in front again with nothing over it, after a dialog
// has closed: said with the focus as it comes back, which a screen reader
// never drops. Where window has no focus, announced through announcer (by
// default window) instead.
void announceWhenBack(QWidget& window, const QString& text, QWidget* announcer = nullptr);

} // namespace photometer::ui
