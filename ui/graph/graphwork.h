#pragma once

// What the student did with the calibration graph, kept by the main window for
// the rest of the run: the task's D values as the task window drew them, the
// points left out or kept on purpose, the line read from, every answer checked
// with its verdict; for the next opening of the graph and for the protocol.

#include "calibrationtext.h"
#include "lesson.h"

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
        // An answer for the lesson's control solution: draw is then the index
        // in controlReadings.
        bool control = false;
    };
    std::vector<Attempt> attempts; // every answer checked, in order

    // The lesson's control solution: every reading of it the graph window
    // took as its task, in order.
    std::vector<int> controlReadings;
    // The journal holds a reading of the control, in a lesson: the graph's task.
    bool controlInJournal = false;

    // The control's last reading becomes the task: a new one only when it changed.
    void controlMeasured(std::optional<int> reading)
    {
        controlInJournal = reading.has_value();
        if (reading && (controlReadings.empty() || controlReadings.back() != *reading))
            controlReadings.push_back(*reading);
    }
    std::optional<std::size_t> currentControl() const
    {
        return controlInJournal && !controlReadings.empty()
                   ? std::optional(controlReadings.size() - 1)
                   : std::nullopt;
    }

    // The task the student answers now: the last D drawn.
    std::optional<std::size_t> currentDraw() const
    {
        return taskDraws.empty() ? std::nullopt : std::optional(taskDraws.size() - 1);
    }
    // The control is one task however often it is measured: a new reading
    // after three wrong answers must not open it again.
    static bool answers(const Attempt& attempt, std::size_t draw, bool control)
    {
        return attempt.control == control && (control || attempt.draw == draw);
    }
    int wrongAnswers(std::size_t draw, bool control = false) const
    {
        int count = 0;
        for (const Attempt& attempt : attempts)
            count += answers(attempt, draw, control) && !attempt.right;
        return count;
    }
    bool solved(std::size_t draw, bool control = false) const
    {
        for (const Attempt& attempt : attempts)
            if (answers(attempt, draw, control) && attempt.right)
                return true;
        return false;
    }
    // The program's answer may be shown: the task is done, or failed.
    bool revealed(std::size_t draw, bool control = false) const
    {
        return solved(draw, control) || wrongAnswers(draw, control) >= WRONG_ANSWERS_ALLOWED;
    }
    // The program's C may be shown. Not for a failed control: the same
    // solution comes back in the next run, with its tries afresh.
    bool computedShown(std::size_t draw, bool control = false) const
    {
        return control ? solved(draw, true) : revealed(draw);
    }
    const Attempt* lastAttempt(std::size_t draw, bool control = false) const
    {
        for (auto it = attempts.rbegin(); it != attempts.rend(); ++it)
            if (answers(*it, draw, control))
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

// The student's name, group and lesson code as typed for the protocol and the
// control solution, and the variant code from the card, offered again at the
// next asking of the run.
struct StudentName {
    QString name;
    QString group;           // the class, in a lesson
    QString lessonCode = {}; // as the teacher wrote it on the board
    // As typed from the card, its check digit checked; empty until asked for
    // the control. Nothing here can tell it is the name's: the teacher's
    // summary does, with the lesson word.
    QString variant = {};

    // A lesson needs its code and whose work it is.
    bool inLesson() const { return !lessonCode.isEmpty() && !name.isEmpty(); }
    Lesson::Student lessonStudent() const
    {
        return {lessonCode.toStdString(), group.toStdString(), name.toStdString()};
    }
    // The same name, class and lesson however typed, as the variant is derived.
    bool sameStudent(const StudentName& other) const
    {
        const Lesson::Student mine = lessonStudent();
        const Lesson::Student theirs = other.lessonStudent();
        return Lesson::normalised(mine.name) == Lesson::normalised(theirs.name) &&
               Lesson::normalised(mine.className) == Lesson::normalised(theirs.className) &&
               Lesson::normalised(mine.lessonCode) == Lesson::normalised(theirs.lessonCode);
    }
};

} // namespace photometer::ui
