#include "lesson.h"

#include "photometer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>

namespace photometer::Lesson {

namespace {

bool isBlank(std::string_view text, std::size_t at, std::size_t& length)
{
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        length = 1;
        return true;
    }
    // A no-break blank, as a pasted list may hold.
    if (c == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0xA0) {
        length = 2;
        return true;
    }
    return false;
}

// The Latin letters that look like Cyrillic ones, in lower case, and those
// Cyrillic ones: "X-7" typed in the other keyboard layout is still «Х-7».
constexpr std::string_view LATIN_LOOKALIKES = "abcehkmoptxy";
constexpr std::array<std::string_view, 12> CYRILLIC_LOOKALIKES{
    "а", "в", "с", "е", "н", "к", "м", "о", "р", "т", "х", "у"};

// One letter in lower case, UTF-8 in and out; anything else as it is.
void appendFolded(std::string& out, std::string_view text, std::size_t& at)
{
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        const char lower = static_cast<char>(c >= 'a' ? c : c - 'A' + 'a');
        const std::size_t lookalike = LATIN_LOOKALIKES.find(lower);
        if (lookalike == std::string_view::npos)
            out += lower;
        else
            out += CYRILLIC_LOOKALIKES[lookalike];
        ++at;
        return;
    }
    if ((c == 0xD0 || c == 0xD1) && at + 1 < text.size()) {
        const unsigned char d = static_cast<unsigned char>(text[at + 1]);
        const char32_t letter = (static_cast<char32_t>(c & 0x1F) << 6) | (d & 0x3F);
        char32_t folded = letter;
        if (letter >= U'А' && letter <= U'Я')
            folded = letter + (U'а' - U'А');
        else if (letter == U'Ё' || letter == U'ё')
            folded = U'е';
        out += static_cast<char>(0xC0 | (folded >> 6));
        out += static_cast<char>(0x80 | (folded & 0x3F));
        at += 2;
        return;
    }
    out += static_cast<char>(c);
    ++at;
}

// Damm's check: a table of order 10 with no repeated row or column entry and
// a zero diagonal, so one wrong digit or two neighbours swapped always change
// the result.
constexpr std::array<std::array<std::uint8_t, 10>, 10> DAMM{{
    {0, 3, 1, 7, 5, 9, 8, 6, 4, 2},
    {7, 0, 9, 2, 1, 5, 4, 8, 6, 3},
    {4, 2, 0, 6, 8, 7, 1, 3, 5, 9},
    {1, 7, 5, 0, 9, 8, 3, 4, 2, 6},
    {6, 1, 2, 3, 0, 4, 5, 9, 7, 8},
    {3, 6, 7, 4, 2, 0, 9, 5, 8, 1},
    {5, 8, 6, 9, 7, 2, 0, 1, 3, 4},
    {8, 9, 4, 5, 3, 6, 2, 0, 1, 7},
    {9, 4, 3, 8, 6, 1, 7, 2, 0, 5},
    {2, 5, 8, 1, 4, 3, 6, 7, 9, 0},
}};

int dammInterim(std::string_view digits)
{
    int interim = 0;
    for (const char digit : digits)
        interim = DAMM[static_cast<std::size_t>(interim)][static_cast<std::size_t>(digit - '0')];
    return interim;
}

bool allDigits(std::string_view text)
{
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// FNV-1a, then a finaliser that spreads neighbouring inputs: the same on
// every machine, unlike std::hash.
std::uint64_t identityHash(std::string_view text)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdu;
    hash ^= hash >> 33;
    return hash;
}

// The word through a chain of 2^22 mixer rounds, each waiting on the last
// (about 12 ms here): a key costs that once, while one card's code, tried
// against every made word, costs a search of years.
std::uint64_t stretchedWord(const std::string& word)
{
    // A class's key and summary ask for the same word thirty times over.
    thread_local std::string lastWord;
    thread_local std::optional<std::uint64_t> lastStretched;
    if (lastStretched && word == lastWord)
        return *lastStretched;
    std::uint64_t state = identityHash(word);
    for (std::uint32_t round = 0; round < (1u << 22); ++round) {
        state += 0x9e3779b97f4a7c15u; // splitmix64
        state = (state ^ (state >> 30)) * 0xbf58476d1ce4e5b9u;
        state = (state ^ (state >> 27)) * 0x94d049bb133111ebu;
        state ^= state >> 31;
    }
    lastWord = word;
    lastStretched = state;
    return state;
}

constexpr int LOWEST_THOUSANDTHS = 51;
constexpr int HIGHEST_THOUSANDTHS = 499;
constexpr int STEP_THOUSANDTHS = 50; // the graph's solutions: 0,05, 0,1, ...
constexpr int CONTROL_CHOICES =
    (HIGHEST_THOUSANDTHS - LOWEST_THOUSANDTHS + 1) - (HIGHEST_THOUSANDTHS / STEP_THOUSANDTHS - 1);

} // namespace

std::string normalised(std::string_view text)
{
    std::string out;
    bool blankPending = false;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        if (isBlank(text, at, length)) {
            blankPending = !out.empty();
            at += length;
            continue;
        }
        if (blankPending)
            out += ' ';
        blankPending = false;
        appendFolded(out, text, at);
    }
    return out;
}

bool isLessonWord(std::string_view word)
{
    std::size_t characters = 0;
    for (const char c : normalised(word))
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80; // not a continuation byte
    return characters >= LESSON_WORD_LEAST;
}

namespace {

// The letter-th Cyrillic letter of letters, each two bytes of UTF-8.
std::string_view letterOf(std::string_view letters, std::uint64_t letter)
{
    return letters.substr(static_cast<std::size_t>(letter % (letters.size() / 2)) * 2, 2);
}

} // namespace

std::string madeWord(std::uint64_t seed)
{
    // The engine's output is the same with every standard library; a
    // distribution's is not, and the modulo's bias over 2^64 is nil.
    std::mt19937_64 random(seed);
    std::string word;
    for (std::size_t syllable = 0; syllable < MADE_WORD_SYLLABLES; ++syllable) {
        word += letterOf(MADE_WORD_CONSONANTS, random());
        word += letterOf(MADE_WORD_VOWELS, random());
    }
    return word;
}

std::string variantCode(std::string_view lessonWord, const Student& student)
{
    const std::uint64_t word = stretchedWord(normalised(lessonWord));
    std::string identity(sizeof word, '\0');
    for (std::size_t at = 0; at < sizeof word; ++at)
        identity[at] = static_cast<char>(word >> (8 * at));
    identity += '\x1f' + normalised(student.lessonCode) + '\x1f' +
                                 normalised(student.className) + '\x1f' + normalised(student.name);
    const std::uint64_t hash = identityHash(identity);
    std::uint64_t five = hash % 100000u;
    // Never a leading zero, which a spreadsheet would drop from the key: the
    // hash's next digit, 1 to 9, in its place.
    if (five < 10000u)
        five += 10000u * (1 + hash / 100000u % 9);
    std::string code = std::to_string(five);
    code += static_cast<char>('0' + dammInterim(code));
    return code;
}

bool isVariantCode(std::string_view code)
{
    return code.size() == VARIANT_CODE_LENGTH && allDigits(code) && dammInterim(code) == 0;
}

int controlThousandths(std::string_view variantCode)
{
    int value = 0;
    for (const char digit : variantCode.substr(0, VARIANT_CODE_LENGTH - 1))
        value = value * 10 + (digit - '0');
    // The value-th of the allowed thousandths, skipping the multiples of 50.
    int choice = value % CONTROL_CHOICES;
    for (int thousandths = LOWEST_THOUSANDTHS;; ++thousandths) {
        if (thousandths % STEP_THOUSANDTHS == 0)
            continue;
        if (choice-- == 0)
            return thousandths;
    }
}

std::string spokenVariantCode(std::string_view code)
{
    std::string said;
    for (const char c : code) {
        if (!said.empty())
            said += ' ';
        said += c;
    }
    return said;
}

double controlConcentration(std::string_view variantCode)
{
    return controlThousandths(variantCode) / 1000.0;
}

int perfectReading(double concentration)
{
    // The diaphragm at the sample's level reads this.
    return BASE_LEVEL - static_cast<int>(sampleLevel(concentration));
}

} // namespace photometer::Lesson
