#pragma once

// What the student did with the calibration graph, kept by the main window for
// the rest of the run: the task's D values as the task window drew them, the
// points left out or kept on purpose, the line read from, every answer checked
// with its verdict; for the next opening of the graph and for the protocol.

#include "calibration.h"

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <optional>
#include <set>
#include <vector>

namespace photometer::ui {

// After this many wrong answers to one task's D the program's answer is shown
// and the task counts as not done.
inline constexpr int WRONG_ANSWERS_ALLOWED = 3;

struct GraphWork {
    std::vector<int> taskDraws;        // every D the task window drew in this run, in order
    std::set<long long> leftOutByHand; // entry numbers
    // Possible outliers the student chose to keep (entry numbers).
    std::set<long long> keptOnPurpose;
    // A loose fit (r² below 0,99) kept as it is, with these points left out.
    std::optional<std::set<long long>> looseFitKept;
    CalibrationLine line = CalibrationLine::Fitted;

    struct Attempt {
        QDateTime at;
        std::size_t draw = 0; // the index in taskDraws it answered
        QString answerText;   // as typed
        bool right = false;
        std::vector<CalibrationText::Phrase> verdict; // as it was given
    };
    std::vector<Attempt> attempts; // every answer checked, in order

    // The task the student answers now: the last D drawn.
    std::optional<std::size_t> currentDraw() const
    {
        return taskDraws.empty() ? std::nullopt : std::optional(taskDraws.size() - 1);
    }
    int wrongAnswers(std::size_t draw) const
    {
        int count = 0;
        for (const Attempt& attempt : attempts)
            count += attempt.draw == draw && !attempt.right;
        return count;
    }
    bool solved(std::size_t draw) const
    {
        for (const Attempt& attempt : attempts)
            if (attempt.draw == draw && attempt.right)
                return true;
        return false;
    }
    // The program's answer may be shown: the task is done, or failed.
    bool revealed(std::size_t draw) const
    {
        return solved(draw) || wrongAnswers(draw) >= WRONG_ANSWERS_ALLOWED;
    }
    const Attempt* lastAttempt(std::size_t draw) const
    {
        for (auto it = attempts.rbegin(); it != attempts.rend(); ++it)
            if (it->draw == draw)
                return &*it;
        return nullptr;
    }

    // A new journal: the points chosen no longer apply. The tasks and the
    // answers given stay: they were given.
    void journalCleared()
    {
        leftOutByHand.clear();
        keptOnPurpose.clear();
        looseFitKept.reset();
    }
};

// The student's name and group as typed for the protocol, offered again at the
// next print of the run.
struct StudentName {
    QString name;
    QString group;
};

} // namespace photometer::ui
