// The lesson's control solution as the student meets it: measured, recorded,
// answered in the graph window, taken away; its concentration nowhere.

#include "graphwindow.h"
#include "lesson.h"
#include "lessonwork.h"
#include "numbertext.h"
#include "numberwords.h"
#include "photometer.h"
#include "studentdialog.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>

using photometer::ui::GraphWindow;
using photometer::ui::StudentDialog;
namespace Lesson = photometer::Lesson;

class ControlSolutionTest : public WindowTest {
    Q_OBJECT
private slots:
    void controlIsMeasuredAndNeverTold_data();
    void controlIsMeasuredAndNeverTold();
    void tintComesFromTheTypedCode_data();
    void tintComesFromTheTypedCode();
    void dialogChecksTheCode_data();
    void dialogChecksTheCode();
    void typedControlTextIsNoControl();
    void commandAsksAgainWhileShown();
    void graphChecksTheAnswerForTheControl();
    void failedControlStaysFailedWhenMeasuredAgain();
    void savedResultsCarryTheLesson_data();
    void savedResultsCarryTheLesson();
    void protocolPrintsTheControlsWork_data();
    void protocolPrintsTheControlsWork();
    void studentStaysWhoMeasuredTheControl_data();
    void studentStaysWhoMeasuredTheControl();

private:
    // The variant as the card gives it.
    const photometer::ui::StudentName student_{QStringLiteral("Иванов Иван"), QStringLiteral("9Б"),
                                               QStringLiteral("Х-7"), QStringLiteral("794207")};
    QString variant() const { return student_.variant; }
    double concentration() const { return Lesson::controlConcentration(variant().toStdString()); }

    // The dialog filled as the student would, or left as it is offered.
    void answerDialog(bool fill = true) { answerDialog(fill, student_.variant); }
    void answerDialog(bool fill, const QString& cardCode)
    {
        services_->onModal = [this, fill, cardCode](QDialog& dialog) {
            auto* ask = qobject_cast<StudentDialog*>(&dialog);
            QVERIFY(ask);
            if (fill) {
                ask->nameBox()->setText(student_.name);
                ask->groupBox()->setText(student_.group);
                ask->lessonBox()->setText(student_.lessonCode);
                if (ask->variantBox())
                    ask->variantBox()->setText(cardCode);
            }
        };
    }
    // The control in the eyepiece, matched off by offset from a perfect
    // match, and recorded.
    void measureControl(int offset)
    {
        answerDialog();
        window_->controlCommand()->trigger();
        services_->onModal = nullptr;
        window_->diaphragmSlider()->setValue(260 - Lesson::perfectReading(concentration()) -
                                             offset);
        QTest::mouseClick(window_->addEntryButton(), Qt::LeftButton);
    }
    // D = 180·C exactly.
    void measureLine()
    {
        for (int i = 1; i <= 5; ++i)
            measure(QStringLiteral("0,%1").arg(i), 18 * i);
    }
    // The control's concentration in every form a text could carry it.
    QStringList forbidden() const
    {
        const double c = concentration();
        const std::string comma = photometer::NumberText::formatDecimal(c, ',');
        return {QString::fromStdString(comma),
                QString::fromStdString(photometer::NumberText::formatDecimal(c, '.')),
                QString::fromStdString(photometer::NumberWords::spokenDecimal(comma, ','))};
    }
    // Fails on the first text that tells the concentration.
    void tellsNothing(const QStringList& texts, const char* where)
    {
        for (const QString& text : texts)
            for (const QString& form : forbidden())
                QVERIFY2(!text.contains(form),
                         qPrintable(QStringLiteral("%1: «%2» in «%3»")
                                        .arg(QString::fromLatin1(where), form, text)));
    }
    // Every text a screen reader can be given in the widget's window.
    static QStringList accessibleTexts(QWidget* window)
    {
        QStringList texts;
        std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node,
                                                                   int depth) {
            if (!node || !node->isValid() || depth > 30)
                return;
            for (const auto kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value,
                                    QAccessible::Help})
                texts << node->text(kind);
            if (QAccessibleTextInterface* text = node->textInterface())
                texts << text->text(0, text->characterCount());
            if (QAccessibleValueInterface* value = node->valueInterface())
                texts << value->currentValue().toString();
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i), depth + 1);
        };
        walk(QAccessible::queryAccessibleInterface(window), 0);
        // And what is not in the tree: the notices said and gone, hidden controls.
        for (const QWidget* widget : window->findChildren<QWidget*>())
            texts << widget->accessibleName() << widget->accessibleDescription()
                  << widget->toolTip();
        for (const QLabel* label : window->findChildren<QLabel*>())
            texts << label->text();
        for (const QLineEdit* box : window->findChildren<QLineEdit*>())
            texts << box->text();
        return texts;
    }
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

void ControlSolutionTest::controlIsMeasuredAndNeverTold_data()
{
    QTest::addColumn<char>("separator");
    QTest::newRow("decimal comma") << ',';
    QTest::newRow("decimal point") << '.';
}

void ControlSolutionTest::controlIsMeasuredAndNeverTold()
{
    QFETCH(char, separator);
    services_->separator = separator;
    // Not yet set: asked for, once. The key from the box, where the window starts.
    answerDialog();
    QCOMPARE(QApplication::focusWidget(), window_->concentrationBox());
    QTest::keyClick(window_->concentrationBox(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(services_->modalWindowsShown, 1);
    QCOMPARE(window_->student().lessonCode, student_.lessonCode);
    const photometer::GreyTint tint =
        photometer::greyTint(int(photometer::sampleLevel(concentration())));
    QCOMPARE(window_->sampleHalf()->fillColor(), QColor(tint.red, tint.green, tint.blue));
    QCOMPARE(window_->concentrationBox()->text(), QString::fromUtf8(Lesson::CONTROL_TEXT));
    // Wider than the box: seen from its start; the student goes on to the diaphragm.
    QCOMPARE(window_->concentrationBox()->cursorPosition(), 0);
    QTRY_COMPARE(QApplication::focusWidget(), window_->diaphragmSlider());
    // Said in words, the variant digit by digit: a voice reads six digits as one number.
    QCOMPARE(HeardAnnouncements::latest(window_),
             QStringLiteral("Поле раствора, контрольный раствор, вариант 7 9 4 2 0 7"));
    QCOMPARE(variant(), QStringLiteral("794207"));
    // Not its brightness either, from which the concentration follows.
    QCOMPARE(window_->sampleHalf()->accessibleDescription(), QStringLiteral("Контрольный раствор"));

    window_->diaphragmSlider()->setValue(260 - Lesson::perfectReading(concentration()));
    QVERIFY(window_->sampleHalf()->fillColor() == window_->referenceHalf()->fillColor());
    QTest::mouseClick(window_->addEntryButton(), Qt::LeftButton);
    QVERIFY(window_->journal().entries().back().control);
    tellsNothing(accessibleTexts(window_), "main window");

    // A concentration typed and entered: the photometer as ever.
    measure(QString::fromStdString(photometer::NumberText::formatDecimal(0.3, separator)), 54);
    QVERIFY(!window_->journal().entries().back().control);
    QCOMPARE(window_->sampleHalf()->fillColor(), QColor(206, 206, 206));
    QCOMPARE(window_->sampleHalf()->accessibleDescription(),
             QStringLiteral("Яркость 206 из двухсот пятидесяти пяти"));

    window_->copyCommand()->trigger();
    const QString clipboard = QGuiApplication::clipboard()->text();
    QVERIFY2(clipboard.contains(QString::fromUtf8(Lesson::CONTROL_TEXT)), qPrintable(clipboard));
    tellsNothing({clipboard}, "clipboard");
}

void ControlSolutionTest::tintComesFromTheTypedCode_data()
{
    QTest::addColumn<QString>("cardCode");
    QTest::addColumn<int>("thousandths"); // its control, as the key shows it
    QTest::newRow("794207") << "794207" << 91;
    QTest::newRow("380935") << "380935" << 221;
    QTest::newRow("869486") << "869486" << 123;
}

void ControlSolutionTest::tintComesFromTheTypedCode()
{
    // The name and lesson do not make the variant any more: the card's code does.
    QFETCH(QString, cardCode);
    QFETCH(int, thousandths);
    answerDialog(true, cardCode);
    window_->controlCommand()->trigger();
    services_->onModal = nullptr;
    QCOMPARE(window_->student().variant, cardCode);
    QCOMPARE(Lesson::controlThousandths(cardCode.toStdString()), thousandths);
    const photometer::GreyTint tint =
        photometer::greyTint(int(photometer::sampleLevel(thousandths / 1000.0)));
    QCOMPARE(window_->sampleHalf()->fillColor(), QColor(tint.red, tint.green, tint.blue));
}

void ControlSolutionTest::dialogChecksTheCode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    const QString mistyped =
        QStringLiteral("message:Ошибка:Вариант набран с ошибкой: сверьте шесть цифр с карточкой.");
    QTest::newRow("a digit wrong") << "794208" << mistyped;
    QTest::newRow("two neighbours swapped") << "749207" << mistyped;
    QTest::newRow("a digit short") << "79420" << mistyped;
    QTest::newRow("nothing typed") << ""
                                   << "message:Ошибка:Введите вариант с карточки: шесть цифр.";
}

void ControlSolutionTest::dialogChecksTheCode()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    bool checked = false;
    services_->onModal = [&](QDialog& dialog) {
        auto* ask = qobject_cast<StudentDialog*>(&dialog);
        QVERIFY(ask && ask->variantBox());
        QCOMPARE(ask->variantBox()->accessibleName(), QStringLiteral("Вариант"));
        // The fourth box has its room: every box and the button whole, apart.
        const QList<QWidget*> parts{ask->nameBox(), ask->groupBox(), ask->lessonBox(),
                                    ask->variantBox(), ask->okButton()};
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QRect at(parts[i]->mapTo(ask, QPoint()), parts[i]->size());
            QVERIFY2(ask->rect().contains(at) &&
                         parts[i]->height() >= parts[i]->minimumSizeHint().height(),
                     qPrintable(parts[i]->accessibleName()));
            for (qsizetype j = 0; j < i; ++j)
                QVERIFY(!at.intersects(QRect(parts[j]->mapTo(ask, QPoint()), parts[j]->size())));
        }
        ask->nameBox()->setText(student_.name);
        ask->groupBox()->setText(student_.group);
        ask->lessonBox()->setText(student_.lessonCode);
        // Digits only: a letter typed is not taken.
        ask->variantBox()->clear();
        QTest::keyClicks(ask->variantBox(), QStringLiteral("x") + typed);
        QCOMPARE(ask->variantBox()->text(), typed);
        QTest::mouseClick(ask->okButton(), Qt::LeftButton);
        // Said why, and the dialog stays with the code to type again.
        QCOMPARE(services_->events, QStringList{message});
        QVERIFY(dialog.isVisible());
        QCOMPARE(ask->focusWidget(), ask->variantBox());
        QCOMPARE(ask->variantBox()->selectedText(), typed);
        // The card's code is taken.
        ask->variantBox()->setText(student_.variant);
        QTest::mouseClick(ask->okButton(), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        checked = true;
    };
    window_->controlCommand()->trigger();
    services_->onModal = nullptr;
    QVERIFY(checked);
    QCOMPARE(services_->events.size(), 1);
    QCOMPARE(window_->student().variant, student_.variant);
    QCOMPARE(window_->concentrationBox()->text(), QString::fromUtf8(Lesson::CONTROL_TEXT));
}

void ControlSolutionTest::typedControlTextIsNoControl()
{
    // In a lesson, with the control shown before: typed, the text is only a text.
    measureControl(0);
    // Typed: QTest types Latin keys only.
    window_->concentrationBox()->setText(QString::fromUtf8(Lesson::CONTROL_TEXT));
    QTest::mouseClick(window_->enterButton(), Qt::LeftButton);
    window_->concentrationBox()->setText(QString::fromUtf8(Lesson::CONTROL_TEXT));
    QTest::mouseClick(window_->addEntryButton(), Qt::LeftButton);
    const auto& entries = window_->journal().entries();
    QCOMPARE(entries.size(), std::size_t{2});
    QVERIFY(entries[0].control);
    QCOMPARE(entries[1].concentration, std::string(Lesson::CONTROL_TEXT));
    QVERIFY(!entries[1].control);
}

void ControlSolutionTest::commandAsksAgainWhileShown()
{
    measureControl(0);
    QCOMPARE(services_->modalWindowsShown, 1);
    // Again while shown: the dialog offers what was typed; a cancel changes nothing.
    services_->onModal = [this](QDialog& dialog) {
        auto* ask = qobject_cast<StudentDialog*>(&dialog);
        QVERIFY(ask);
        QCOMPARE(ask->lessonBox()->text(), student_.lessonCode);
        QCOMPARE(ask->nameBox()->text(), student_.name);
        dialog.reject();
    };
    window_->controlCommand()->trigger();
    QCOMPARE(services_->modalWindowsShown, 2);
    QCOMPARE(window_->student().name, student_.name);
    // Entered, the control is gone; the command brings it back without asking.
    measure(QStringLiteral("0,1"), 18);
    window_->controlCommand()->trigger();
    QCOMPARE(services_->modalWindowsShown, 2);
    QCOMPARE(window_->concentrationBox()->text(), QString::fromUtf8(Lesson::CONTROL_TEXT));
    // Half a lesson is refused, with why, and changes nothing.
    services_->onModal = [](QDialog& dialog) {
        qobject_cast<StudentDialog*>(&dialog)->lessonBox()->clear();
    };
    window_->controlCommand()->trigger();
    services_->onModal = nullptr;
    QCOMPARE(services_->modalWindowsShown, 3);
    QVERIFY(services_->events.last().startsWith(QStringLiteral("message:Ошибка:Для контрольного")));
    QCOMPARE(window_->student().lessonCode, student_.lessonCode);
    QCOMPARE(window_->concentrationBox()->text(), QString::fromUtf8(Lesson::CONTROL_TEXT));
}

void ControlSolutionTest::graphChecksTheAnswerForTheControl()
{
    measureLine();
    // Matched 9 units off: the student's D, not the perfect one, is the task.
    measureControl(9);
    window_->graphWork().taskDraws.push_back(45);
    const int reading = Lesson::perfectReading(concentration()) + 9;
    const QString right = QString::fromStdString(
        photometer::NumberText::formatDecimal(std::round(reading / 180.0 * 1000) / 1000, ','));
    QVERIFY(fixture_->whileOpen<GraphWindow>(window_->graphCommand(), [&](GraphWindow& graph) {
        QVERIFY(graph.controlBox()->isVisibleTo(&graph) && graph.controlBox()->isChecked());
        QCOMPARE(graph.readingBox()->text(), QString::number(reading));
        // Left out of the fit, with its reason.
        QCOMPARE(graph.data().points.size(), std::size_t{5});
        QCOMPARE(graph.data().leftOut.back().reason, photometer::LeftOutReason::Control);
        for (int wrong = 1; wrong <= 2; ++wrong) {
            uitest::typeInto(graph.answerBox(), QStringLiteral("0,9"));
            QTest::keyClick(graph.answerBox(), Qt::Key_Return);
            QVERIFY2(graph.answerLabel()->text().startsWith(QStringLiteral("Неверно")),
                     qPrintable(graph.answerLabel()->text()));
        }
        tellsNothing(accessibleTexts(&graph), "graph window");
        uitest::typeInto(graph.answerBox(), right);
        QTest::keyClick(graph.answerBox(), Qt::Key_Return);
        QVERIFY2(graph.answerLabel()->text().startsWith(QStringLiteral("Верно")),
                 qPrintable(graph.answerLabel()->text()));
        tellsNothing(accessibleTexts(&graph), "graph window");
        // The task window's D stays to be answered.
        graph.controlBox()->setChecked(false);
        QCOMPARE(graph.readingBox()->text(), QStringLiteral("45"));
        QVERIFY(!graph.answerBox()->isReadOnly());
    }));
    const auto& attempts = window_->graphWork().attempts;
    QCOMPARE(attempts.size(), std::size_t{3});
    QVERIFY(std::ranges::all_of(attempts, [](const auto& a) { return a.control; }));
    QVERIFY(attempts.back().right);
    QVERIFY(window_->graphWork().solved(0, true));
    QVERIFY(!window_->graphWork().lastAttempt(0));
}

void ControlSolutionTest::failedControlStaysFailedWhenMeasuredAgain()
{
    measureLine();
    measureControl(9);
    QVERIFY(fixture_->whileOpen<GraphWindow>(window_->graphCommand(), [&](GraphWindow& graph) {
        for (int wrong = 1; wrong <= 3; ++wrong) {
            uitest::typeInto(graph.answerBox(), QStringLiteral("0,9"));
            QTest::keyClick(graph.answerBox(), Qt::Key_Return);
        }
        QVERIFY(graph.answerBox()->isReadOnly());
        // Failed, the control keeps the program's C back: the same solution
        // comes back in the next run, with its tries afresh.
        for (const QString& text :
             {graph.answerLabel()->text(), graph.answerLabel()->accessibleName()}) {
            QVERIFY2(!text.contains(QStringLiteral("Расчёт")), qPrintable(text));
            QVERIFY2(!text.contains(QStringLiteral("азниц")), qPrintable(text));
        }
    }));
    // Failed: a new reading of the control opens nothing.
    measureControl(2);
    const int reading = Lesson::perfectReading(concentration()) + 2;
    QVERIFY(fixture_->whileOpen<GraphWindow>(window_->graphCommand(), [&](GraphWindow& graph) {
        QCOMPARE(graph.readingBox()->text(), QString::number(reading));
        QVERIFY(graph.answerBox()->isReadOnly());
        QVERIFY(!graph.checkButton()->isEnabled());
        QVERIFY2(graph.answerLabel()->text().contains(
                     QStringLiteral("Контрольный раствор не определён: 3 неверных ответа.")),
                 qPrintable(graph.answerLabel()->text()));
        graph.checkAnswer();
    }));
    QCOMPARE(window_->graphWork().attempts.size(), std::size_t{3});
    QCOMPARE(window_->graphWork().controlReadings, (std::vector<int>{reading + 7, reading}));
}

void ControlSolutionTest::savedResultsCarryTheLesson_data()
{
    QTest::addColumn<bool>("control");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("heading");
    const QString who = QStringLiteral("Ученик;Иванов Иван\r\nКласс;9Б\r\nКод урока;Х-7\r\n");
    // The variant is typed for the control only: the protocol's dialog does not ask it.
    QTest::newRow("lesson only") << false << false << who;
    const QString variant = QStringLiteral("Вариант;%1\r\n");
    QTest::newRow("control measured")
        << true << false << who + variant + QStringLiteral("Контрольный раствор, D;%2\r\n");
    QTest::newRow("control answered")
        << true << true
        << who + variant +
               QStringLiteral("Контрольный раствор, D;%2\r\nОтвет, C;0,9\r\nПроверка;Неверно\r\n");
}

void ControlSolutionTest::savedResultsCarryTheLesson()
{
    QFETCH(bool, control);
    QFETCH(bool, answered);
    QFETCH(QString, heading);
    measureLine();
    if (control) {
        measureControl(0);
    } else {
        // The lesson set through the protocol's dialog.
        answerDialog();
        services_->onPrint = [](FakePrinter&) { return false; };
        window_->printCommand()->trigger();
        services_->onModal = nullptr;
    }
    if (answered) {
        QVERIFY(fixture_->whileOpen<GraphWindow>(window_->graphCommand(), [&](GraphWindow& graph) {
            uitest::typeInto(graph.answerBox(), QStringLiteral("0,9"));
            QTest::keyClick(graph.answerBox(), Qt::Key_Return);
        }));
    }
    QTemporaryDir folder;
    services_->saveAnswer = folder.filePath(QStringLiteral("results.csv"));
    window_->saveCommand()->trigger();
    // Each student's file offered under their own name, as the protocol is:
    // a class saving into one folder keeps every file.
    QVERIFY2(services_->saveOffers.constLast().endsWith(
                 QStringLiteral("/Результаты опытов, Иванов Иван, 9Б.csv")),
             qPrintable(services_->saveOffers.constLast()));
    const QByteArray bytes = readFile(services_->saveAnswer);
    const QString text = QString::fromUtf8(bytes);
    const QString expected =
        (control ? heading.arg(variant()).arg(Lesson::perfectReading(concentration())) : heading) +
        QStringLiteral("\r\n№;C, моль/л;D, усл. ед.\r\n1;0,1;18\r\n");
    QVERIFY2(bytes.startsWith("\xEF\xBB\xBF" + expected.toUtf8()), bytes.constData());
    tellsNothing({text}, "CSV");
}

void ControlSolutionTest::protocolPrintsTheControlsWork_data()
{
    QTest::addColumn<int>("wrong");
    QTest::addColumn<bool>("thenRight");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("not answered") << 0 << false << "Ответ для контрольного раствора не проверялся.";
    QTest::newRow("one wrong") << 1 << false << "Верного ответа пока нет.";
    QTest::newRow("wrong, then right")
        << 1 << true << "Контрольный раствор определён: ответ верен.";
    QTest::newRow("three wrong") << 3 << false
                                 << "Контрольный раствор не определён: 3 неверных ответа.";
}

void ControlSolutionTest::protocolPrintsTheControlsWork()
{
    QFETCH(int, wrong);
    QFETCH(bool, thenRight);
    QFETCH(QString, verdict);
    measureLine();
    measureControl(9);
    const int reading = Lesson::perfectReading(concentration()) + 9;
    window_->graphWork().taskDraws.push_back(45);
    QVERIFY(fixture_->whileOpen<GraphWindow>(window_->graphCommand(), [&](GraphWindow& graph) {
        const auto answer = [&](const QString& text) {
            uitest::typeInto(graph.answerBox(), text);
            QTest::keyClick(graph.answerBox(), Qt::Key_Return);
        };
        for (int i = 0; i < wrong; ++i)
            answer(QStringLiteral("0,9"));
        if (thenRight)
            answer(QString::fromStdString(photometer::NumberText::formatDecimal(
                std::round(reading / 180.0 * 1000) / 1000, ',')));
        // And the task window's D, answered apart.
        graph.controlBox()->setChecked(false);
        answer(QStringLiteral("0,25"));
    }));
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("protocol.pdf"));
    services_->onPrint = [&](FakePrinter& printer) {
        printer.pdfFile = pdf;
        return true;
    };
    answerDialog(false); // offered as typed for the control
    window_->printCommand()->trigger();
    services_->onModal = nullptr;
    QVERIFY(readFile(pdf).startsWith("%PDF"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("reading the PDF back needs pdftotext (poppler-utils)");
    QProcess reader;
    reader.start(pdftotext, {pdf, QStringLiteral("-")});
    QVERIFY(reader.waitForFinished(30000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput()).simplified();
    QStringList parts{QStringLiteral("Код урока: Х-7 Вариант: %1").arg(variant()),
                      QStringLiteral("Контрольный раствор: D = %1 усл. ед.").arg(reading), verdict,
                      QStringLiteral("Ответы для D = 45:"),
                      QStringLiteral("09:05:00 C = 0,25 моль/л. Верно")};
    if (wrong > 0)
        parts << QStringLiteral("09:05:00 D = %1, C = 0,9 моль/л. Неверно").arg(reading);
    for (const QString& part : parts)
        QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" in ") + text));
    // The control's answers under the control only.
    QCOMPARE(text.count(QStringLiteral("C = 0,9 моль/л")), wrong);
    tellsNothing({text}, "protocol");
}

void ControlSolutionTest::studentStaysWhoMeasuredTheControl_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("measured");
    QTest::addColumn<QString>("variant"); // typed again; empty: the name changed
    QTest::newRow("print, after the control") << "print" << true << "";
    QTest::newRow("control again, after it") << "control" << true << "";
    QTest::newRow("another variant, after it") << "control" << true << "380935";
    QTest::newRow("print, before any control") << "print" << false << "";
}

void ControlSolutionTest::studentStaysWhoMeasuredTheControl()
{
    QFETCH(QString, command);
    QFETCH(bool, measured);
    QFETCH(QString, variant);
    measureLine();
    if (measured) {
        measureControl(0);
    } else {
        answerDialog();
        services_->onPrint = [](FakePrinter&) { return false; };
        window_->printCommand()->trigger();
    }
    // Another student's name typed in the dialog, or another variant.
    services_->onModal = [variant](QDialog& dialog) {
        auto* ask = qobject_cast<StudentDialog*>(&dialog);
        QVERIFY(ask);
        if (variant.isEmpty())
            ask->nameBox()->setText(QStringLiteral("Петрова Анна"));
        else
            ask->variantBox()->setText(variant);
    };
    services_->onPrint = [](FakePrinter&) { return false; };
    services_->events.clear();
    (command == QLatin1String("print") ? window_->printCommand() : window_->controlCommand())
        ->trigger();
    services_->onModal = nullptr;
    QTemporaryDir folder;
    services_->saveAnswer = folder.filePath(QStringLiteral("results.csv"));
    window_->saveCommand()->trigger();
    const QString saved = QString::fromUtf8(readFile(services_->saveAnswer));
    if (measured) {
        // Refused, and said why: the reading stays with the variant it was measured for.
        QCOMPARE(services_->printDialogs, 0);
        QVERIFY2(!services_->events.isEmpty() &&
                     services_->events.constFirst().contains(
                         QStringLiteral("уже измерен для варианта %1").arg(this->variant())),
                 qPrintable(services_->events.join(QLatin1Char('|'))));
        QCOMPARE(uitest::unsayable(services_->spokenMessages), QString());
        QVERIFY(saved.contains(QStringLiteral("Ученик;Иванов Иван\r\n")));
        QVERIFY(saved.contains(QStringLiteral("Вариант;%1\r\n").arg(this->variant())));
        QCOMPARE(window_->student().variant, this->variant());
    } else {
        // Nothing measured for the lesson yet: the name is the student's to change.
        QCOMPARE(services_->printDialogs, 2);
        QVERIFY(saved.contains(QStringLiteral("Ученик;Петрова Анна\r\n")));
    }
}

QTEST_MAIN(ControlSolutionTest)
#include "controlsolution_test.moc"
