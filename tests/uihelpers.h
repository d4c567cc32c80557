#pragma once

#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace uitest {

inline QColor grey(int level)
{
    return {level, level, level};
}

// Replaces the box's text by typing, as the student would.
inline void typeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// QTest::keyClick takes Latin keys only; access keys here are Cyrillic letters.
// Sent through the window, as the desktop does, so that shortcuts see them.
inline void pressAltLetter(QWidget* widget, QChar letter)
{
    const auto key = static_cast<Qt::Key>(letter.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Click, widget->window()->windowHandle(), key, QString(letter),
                        Qt::AltModifier);
}

} // namespace uitest
