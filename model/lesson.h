#pragma once

// A lesson for a class: from the teacher's lesson word, kept off the board,
// the lesson code on the board, the class and the student's name, each
// student's own variant, a code with a check digit that any machine derives
// alike, and the control solution it stands for. The student types the code
// from their card: without the word no one derives it from what they know.

#include <cstdint>
#include <string>
#include <string_view>

namespace photometer::Lesson {

struct Student {
    std::string lessonCode; // as the teacher wrote it on the board
    std::string className;
    std::string name;
};

// The same text however it was typed: blanks at the ends dropped and runs of
// blanks made one, Latin and Cyrillic letters in lower case, «ё» as «е», and
// the Latin letters that look like Cyrillic ones as those.
std::string normalised(std::string_view text);

// The least characters of a lesson word, normalised: a short one is guessed.
inline constexpr std::size_t LESSON_WORD_LEAST = 6;
bool isLessonWord(std::string_view word);

// A lesson word made for the teacher from seed: syllables of a consonant and
// a vowel, in lower case, of letters no one misreads or mistypes (no «ё»,
// «й», «ъ», «ь», «ы», «щ», nor «э» for «е»).
inline constexpr std::string_view MADE_WORD_CONSONANTS = "бвгджзклмнпрстфхцчш";
inline constexpr std::string_view MADE_WORD_VOWELS = "аеиоуюя";
inline constexpr std::size_t MADE_WORD_SYLLABLES = 5;
// (19 · 7)^5 ≈ 4,2·10^10 words: too many to try one after another.
std::string madeWord(std::uint64_t seed);

// Five digits from the normalised lesson word and the student's normalised
// lesson, class and name, the first never 0, then the check digit.
inline constexpr std::size_t VARIANT_CODE_LENGTH = 6;
std::string variantCode(std::string_view lessonWord, const Student& student);

// Six digits whose last is their check digit: a single wrong digit and a swap
// of two neighbours never pass.
bool isVariantCode(std::string_view code);

// "7 9 4 2 0 7": a voice reads six digits together as a number in the
// hundred thousands, which no one can copy down.
std::string spokenVariantCode(std::string_view code);

// The control solution of a variant code (one that isVariantCode accepts), in
// mol/L: thousandths from 0,051 to 0,499, never a multiple of 0,05, so that it
// is never one of the solutions a student measures for the graph.
double controlConcentration(std::string_view variantCode);

// In thousandths of a mol/L, for texts that must show it exactly.
int controlThousandths(std::string_view variantCode);

// The reading D at which the reference half matches the control exactly.
int perfectReading(double concentration);

// The lines above the table of a student's saved results, label then value,
// which the class summary reads back.
namespace Heading {
inline constexpr std::string_view STUDENT = "Ученик";
inline constexpr std::string_view CLASS = "Класс";
inline constexpr std::string_view LESSON = "Код урока";
inline constexpr std::string_view VARIANT = "Вариант";
inline constexpr std::string_view CONTROL_READING = "Контрольный раствор, D";
inline constexpr std::string_view CONTROL_ANSWER = "Ответ, C";
inline constexpr std::string_view CONTROL_VERDICT = "Проверка";
} // namespace Heading

// The concentration text of a journal entry that records the control.
inline constexpr std::string_view CONTROL_TEXT = "контроль";

} // namespace photometer::Lesson
