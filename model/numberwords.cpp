#include "numberwords.h"

#include <array>
#include <cstddef>

namespace photometer::NumberWords {

namespace {

enum class Gender { Masculine, Feminine };

// A case's words for the numbers that make up the rest.
struct CaseWords {
    std::array<std::string_view, 20> units;
    std::array<std::string_view, 10> tens;
    std::array<std::string_view, 10> hundreds;
    std::string_view oneFeminine, twoFeminine;
    bool genitive;
};
constexpr CaseWords nominative = {
    {"ноль", "один", "два", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять",
     "десять", "одиннадцать", "двенадцать", "тринадцать", "четырнадцать", "пятнадцать",
     "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"},
    {"", "", "двадцать", "тридцать", "сорок", "пятьдесят", "шестьдесят", "семьдесят",
     "восемьдесят", "девяносто"},
    {"", "сто", "двести", "триста", "четыреста", "пятьсот", "шестьсот", "семьсот", "восемьсот",
     "девятьсот"},
    "одна",
    "две",
    false};
constexpr CaseWords genitiveWords = {
    {"нуля", "одного", "двух", "трёх", "четырёх", "пяти", "шести", "семи", "восьми", "девяти",
     "десяти", "одиннадцати", "двенадцати", "тринадцати", "четырнадцати", "пятнадцати",
     "шестнадцати", "семнадцати", "восемнадцати", "девятнадцати"},
    {"", "", "двадцати", "тридцати", "сорока", "пятидесяти", "шестидесяти", "семидесяти",
     "восьмидесяти", "девяноста"},
    {"", "ста", "двухсот", "трёхсот", "четырёхсот", "пятисот", "шестисот", "семисот",
     "восьмисот", "девятисот"},
    "одной",
    "двух",
    true};

struct Scale {
    std::string_view one, few, many;       // after a number in the nominative
    std::string_view oneOf, fewOrManyOf; // in the genitive
    Gender gender;
};
// Groups of three digits from the thousands up, as far as 15 digits reach.
constexpr std::array<Scale, 4> scales = {{
    {"тысяча", "тысячи", "тысяч", "тысячи", "тысяч", Gender::Feminine},
    {"миллион", "миллиона", "миллионов", "миллиона", "миллионов", Gender::Masculine},
    {"миллиард", "миллиарда", "миллиардов", "миллиарда", "миллиардов", Gender::Masculine},
    {"триллион", "триллиона", "триллионов", "триллиона", "триллионов", Gender::Masculine},
}};

// The denominator of a fraction with so many digits, as a stem for "-ая"/"-ых".
constexpr std::array<std::string_view, 16> placeStems = {
    "",
    "десят",
    "сот",
    "тысячн",
    "десятитысячн",
    "стотысячн",
    "миллионн",
    "десятимиллионн",
    "стомиллионн",
    "миллиардн",
    "десятимиллиардн",
    "стомиллиардн",
    "триллионн",
    "десятитриллионн",
    "стотриллионн",
    "квадриллионн"};

void append(std::string& words, std::string_view word)
{
    if (!words.empty())
        words += ' ';
    words += word;
}

// A group of three digits, 1 to 999.
void appendGroup(std::string& words, int group, Gender gender, const CaseWords& inCase)
{
    if (group >= 100)
        append(words, inCase.hundreds[static_cast<std::size_t>(group / 100)]);
    group %= 100;
    if (group >= 20) {
        append(words, inCase.tens[static_cast<std::size_t>(group / 10)]);
        group %= 10;
    }
    if (group == 0)
        return;
    if (gender == Gender::Feminine && group == 1)
        append(words, inCase.oneFeminine);
    else if (gender == Gender::Feminine && group == 2)
        append(words, inCase.twoFeminine);
    else
        append(words, inCase.units[static_cast<std::size_t>(group)]);
}

// digits: a run of decimal digits, at most 15 after its leading zeros.
std::string cardinal(std::string_view digits, Gender gender, const CaseWords& inCase = nominative)
{
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    if (digits == "0")
        return std::string(inCase.units[0]);
    std::string words;
    const std::size_t groups = (digits.size() + 2) / 3;
    std::size_t start = 0;
    for (std::size_t g = groups; g-- > 0;) {
        const std::size_t length = digits.size() - start - 3 * g;
        int group = 0;
        for (const char c : digits.substr(start, length))
            group = group * 10 + (c - '0');
        start += length;
        if (group == 0)
            continue;
        if (g == 0) {
            appendGroup(words, group, gender, inCase);
        } else {
            const Scale& scale = scales[g - 1];
            appendGroup(words, group, scale.gender, inCase);
            append(words, inCase.genitive ? countForm(group, scale.oneOf, scale.fewOrManyOf,
                                                      scale.fewOrManyOf)
                                          : countForm(group, scale.one, scale.few, scale.many));
        }
    }
    return words;
}

bool allDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// The last three digits of a run, enough to choose a noun's form.
long long lastDigits(std::string_view digits)
{
    long long value = 0;
    for (const char c : digits.substr(digits.size() > 3 ? digits.size() - 3 : 0))
        value = value * 10 + (c - '0');
    return value;
}

} // namespace

std::string spokenDecimal(std::string_view shown, char separator)
{
    std::string_view number = shown;
    const bool negative = !number.empty() && number.front() == '-';
    if (negative)
        number.remove_prefix(1);
    const std::size_t at = number.find(separator);
    const std::string_view whole = number.substr(0, at);
    std::string_view fraction =
        at == std::string_view::npos ? std::string_view() : number.substr(at + 1);
    if (!allDigits(whole) || (at != std::string_view::npos && !allDigits(fraction)))
        return std::string(shown);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    const bool zero = whole.find_first_not_of('0') == std::string_view::npos && fraction.empty();
    // Too many digits for words ("1e-07" is shown before that): left to the voice.
    if (whole.find_first_not_of('0') != std::string_view::npos &&
        whole.size() - whole.find_first_not_of('0') > 15)
        return std::string(shown);
    if (fraction.size() >= placeStems.size())
        return std::string(shown);

    std::string words = negative && !zero ? "минус" : "";
    if (fraction.empty()) {
        std::string_view digits = whole;
        while (digits.size() > 1 && digits.front() == '0')
            digits.remove_prefix(1);
        append(words, digits);
        return words;
    }
    append(words, cardinal(whole, Gender::Feminine));
    append(words, countForm(lastDigits(whole), "целая", "целых", "целых"));
    append(words, cardinal(fraction, Gender::Feminine));
    append(words, placeStems[fraction.size()]);
    words += countForm(lastDigits(fraction), "ая", "ых", "ых");
    return words;
}

std::string genitive(long long value)
{
    const std::string digits = std::to_string(value < 0 ? -(value + 1) + 1ULL : value + 0ULL);
    // Past the trillions: left to the voice.
    if (digits.size() > 15)
        return std::to_string(value);
    std::string words = value < 0 ? "минус" : "";
    append(words, cardinal(digits, Gender::Masculine, genitiveWords));
    return words;
}

std::string_view countForm(long long count, std::string_view one, std::string_view few,
                           std::string_view many)
{
    long long n = count % 100;
    if (n < 0)
        n = -n;
    if (n >= 11 && n <= 14)
        return many;
    if (n % 10 == 1)
        return one;
    if (n % 10 >= 2 && n % 10 <= 4)
        return few;
    return many;
}

} // namespace photometer::NumberWords
