#pragma once

// The main window on a fake desktop, made afresh for each test, and the base
// class of the test classes that use it.

#include "accessibility.h"
#include "experimentjournal.h"
#include "fakeservices.h"
#include "journalview.h"
#include "mainwindow.h"
#include "uihelpers.h"

#include <QAction>
#include <QApplication>
#include <QObject>
#include <QPushButton>
#include <QSlider>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

// What the program has a screen reader announce, heard in the test without
// one: each text with the window it was said through.
class HeardAnnouncements {
public:
    HeardAnnouncements()
    {
        said().clear();
        photometer::ui::hearAnnouncements(&HeardAnnouncements::heard);
    }
    ~HeardAnnouncements()
    {
        photometer::ui::hearAnnouncements(nullptr);
        said().clear();
    }
    HeardAnnouncements(const HeardAnnouncements&) = delete;
    HeardAnnouncements& operator=(const HeardAnnouncements&) = delete;

    // Every text said through window, in order.
    static QStringList all(const QWidget* window)
    {
        QStringList texts;
        for (const auto& [through, text] : said()) {
            if (through == window)
                texts << text;
        }
        return texts;
    }
    // The latest said through window; empty if none.
    static QString latest(const QWidget* window)
    {
        const QStringList texts = all(window);
        return texts.isEmpty() ? QString() : texts.constLast();
    }
    static void heard(const QWidget& window, const QString& text)
    {
        said().append({&window, text});
    }

private:
    static QList<std::pair<const QWidget*, QString>>& said()
    {
        static QList<std::pair<const QWidget*, QString>> texts;
        return texts;
    }
};

class WindowFixture {
public:
    HeardAnnouncements announcements; // before the window, which may say something as it is made
    FakeServices services;
    photometer::ui::MainWindow window{services};

    // Shows the window and makes it active; false if the platform would not.
    [[nodiscard]] bool show()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        return uitest::activate(&window);
    }

    // Triggers command and runs check on the modal window of type Window that
    // it opens, while that window is open; false if no such window opened.
    template <typename Window>
    [[nodiscard]] bool whileOpen(QAction* command, const std::function<void(Window&)>& check)
    {
        bool opened = false;
        services.onModal = [&](QDialog& dialog) {
            auto* typed = qobject_cast<Window*>(&dialog);
            // Active too: under a window manager the focus comes with activation.
            if (!typed || !QTest::qWaitForWindowExposed(typed) ||
                !QTest::qWaitForWindowActive(typed))
                return;
            opened = true;
            check(*typed);
        };
        command->trigger();
        services.onModal = nullptr;
        return opened;
    }
};

// Gives each test function of a derived class a freshly shown main window.
class WindowTest : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<WindowFixture> fixture_;
    FakeServices* services_ = nullptr;
    photometer::ui::MainWindow* window_ = nullptr;

    // The student measures: types C, presses Enter, moves the slider to D, adds.
    // An unreadable text is recorded as typed, without Enter (which would reset it).
    void measure(const QString& concentration, int reading)
    {
        uitest::typeInto(window_->concentrationBox(), concentration);
        if (concentration != QLatin1String("abc"))
            QTest::mouseClick(window_->enterButton(), Qt::LeftButton);
        window_->diaphragmSlider()->setValue(260 - reading);
        QTest::mouseClick(window_->addEntryButton(), Qt::LeftButton);
    }

private slots:
    void init()
    {
        fixture_ = std::make_unique<WindowFixture>();
        QVERIFY(fixture_->show());
        services_ = &fixture_->services;
        window_ = &fixture_->window;
    }
    void cleanup()
    {
        fixture_.reset();
        services_ = nullptr;
        window_ = nullptr;
    }
};
