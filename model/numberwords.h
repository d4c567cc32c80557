#pragma once

// Numbers as a Russian voice is to say them. A synthesiser reads the decimal
// comma as a pause ("0,5" heard as "ноль пять") and digits after it one by
// one; written out as words in the school form ("ноль целых пять десятых") a
// decimal number is heard as one, with its place in the tens, hundredths,
// thousandths unmistakable ("0,5" and "0,05" differ by ear).

#include <string>
#include <string_view>

namespace photometer::NumberWords {

// A number as shown ([-]digits[<separator>digits]) in the words a voice says:
// trailing zeros of the fraction dropped, a whole number left in digits (a
// voice reads those right), a minus as "минус". Any other text (an exponent
// form, letters) comes back unchanged.
std::string spokenDecimal(std::string_view shown, char separator);

// A whole number in words in the genitive, which "от", "до", "из", "больше"
// ask for and a voice reading digits would not give ("от 0 до 180" heard as
// "от ноль до сто восемьдесят"): 180 → "ста восьмидесяти", 1 → "одного".
std::string genitive(long long value);

// The form of a noun that goes with count: one ("1 опыт", "21 опыт"), few
// ("2 опыта", "34 опыта") or many ("5 опытов", "11 опытов", "0 опытов").
std::string_view countForm(long long count, std::string_view one, std::string_view few,
                           std::string_view many);

} // namespace photometer::NumberWords
