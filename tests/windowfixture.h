#pragma once

// The main window on a fake desktop, made afresh for each test.

#include "fakeservices.h"
#include "journalview.h"
#include "mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <functional>

class WindowFixture {
public:
    FakeServices services;
    photometer::ui::MainWindow window{services};

    // Shows the window and makes it active; false if the platform would not.
    [[nodiscard]] bool show()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }

    // Triggers command and runs check on the modal window of type Window that
    // it opens, while that window is open; false if no such window opened.
    template <typename Window>
    [[nodiscard]] bool whileOpen(QAction* command, const std::function<void(Window&)>& check)
    {
        bool opened = false;
        services.onModal = [&](QDialog& dialog) {
            auto* typed = qobject_cast<Window*>(&dialog);
            if (!typed || !QTest::qWaitForWindowExposed(typed))
                return;
            opened = true;
            check(*typed);
        };
        command->trigger();
        services.onModal = nullptr;
        return opened;
    }
};
