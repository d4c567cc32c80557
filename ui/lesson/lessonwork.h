#pragma once

// The lesson's control solution in the student's work: its last reading in
// the journal, what the saved results carry of the lesson, and the variant
// code as a voice says it.

#include "graphwork.h"
#include "journaltable.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace photometer::ui {

// The D of the last entry that records the control, if it reads as a number.
std::optional<int> lastControlReading(std::span<const JournalEntry> entries);

// The lines above the table of the saved results: who and the lesson, the
// variant once typed for the control, then the control's reading and its
// last answer where there are any; none outside a lesson.
std::vector<JournalTable::HeadingLine> lessonHeading(const StudentName& student,
                                                     std::span<const JournalEntry> entries,
                                                     const GraphWork& work);

} // namespace photometer::ui
