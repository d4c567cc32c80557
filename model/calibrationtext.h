#pragma once

// The calibration's figures, reading, verdict, warnings and entries left out,
// which the graph window and the protocol both show and a screen reader says:
// each line built once, its shown and its spoken text from the same parts.

#include "answercheck.h"
#include "calibrationfit.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace photometer {

// The figures as they are shown and spoken, in the regional number form.
namespace CalibrationText {

// A line as the screen shows it and as a screen reader says it, built from
// the same parts: the spoken one in words and whole sentences, with no sign a
// voice would read aloud (only commas and full stops).
struct Phrase {
    std::string shown;
    std::string spoken;
    bool operator==(const Phrase&) const = default;
};
// The two texts each joined.
Phrase operator+(Phrase a, const Phrase& b);
std::vector<std::string> shown(const std::vector<Phrase>& phrases);
// The spoken sentences one after another.
std::string spoken(const std::vector<Phrase>& phrases);

// "D = 180,0·C + 0,2"; empty without a line.
Phrase equation(const CalibrationFit& fit, char decimalSeparator);
// The equation, if there is a line, then the figures. leftOutByHand: how
// many readable points the student left out, which a fit of none names.
std::vector<Phrase> summary(const CalibrationFit& fit, char decimalSeparator,
                            std::size_t leftOutByHand = 0);
// "r² = 0,9998"; empty where it is not defined.
std::string rSquared(const CalibrationFit& fit, char decimalSeparator);
// The coefficients with their uncertainties, r², s, n and the line through the
// origin, one line each; or why there is no line.
std::vector<Phrase> figures(const CalibrationFit& fit, char decimalSeparator,
                            std::size_t leftOutByHand = 0);
// Warnings in words: a loose fit, a large spread, possible outliers with
// their figures.
std::vector<Phrase> warnings(const CalibrationFit& fit, std::span<const CalibrationPoint> points,
                             char decimalSeparator);
// What heads the lines of the entries left out: "Не учтены:", or
// "Не учтены: нет" where there are none.
Phrase leftOutHeading(bool any);
// Why an entry is left out: "не число".
Phrase leftOutReason(LeftOutReason reason);
// "№ 3, «abc»: не число", one line an entry left out, every one.
std::vector<Phrase> leftOut(std::span<const LeftOutEntry> entries, char decimalSeparator);
// "C = 0,3056 ± 0,0030 моль/л", a line more when the reading is made from the
// line through the origin, and one when D0 is outside the measured range.
std::vector<Phrase> reading(const CalibrationFit& fit, double reading, char decimalSeparator,
                            CalibrationLine line = CalibrationLine::Fitted);
// "Верно: …" or "Неверно: …", the difference where it may be shown, and a
// hint when one fits.
std::vector<Phrase> verdict(const AnswerCheck& check, char decimalSeparator, bool withDifference);
// The tolerance in words: what it is and why.
Phrase tolerance(const AnswerCheck& check, char decimalSeparator);
// The minus sign of typeset text, U+2212, that every figure is shown with.
inline constexpr std::string_view MINUS_SIGN = "−";
// "-0,2" as typeset: "−0,2".
std::string typeset(const std::string& figure);
// A typeset figure without its minus sign.
std::string magnitude(const std::string& figure);
// A figure's text said by a voice: "минус" for its sign, a decimal number in words.
std::string spokenNumber(const std::string& figure, char decimalSeparator);
// "условная единица" in the form a number's text asks for: 1, 5, 2,5.
std::string unitsAfter(const std::string& number);
// A difference from the line as shown: as many decimals as s allows.
std::string residual(const CalibrationFit& fit, double value, char decimalSeparator);
// The line's D at C, as shown.
std::string lineReading(const CalibrationFit& fit, double concentration, char decimalSeparator);
// A point's C as every figure is shown: no "-0", no run of digits.
std::string concentration(double value, char decimalSeparator);

// A figure of a point as the table of points heads it and as a voice names it.
struct FigureName {
    std::string_view shown;
    std::string_view spoken;
};
namespace PointFigure {
inline constexpr FigureName NUMBER{"№", "номер точки"};
inline constexpr FigureName CONCENTRATION{"C", "концентрация"};
inline constexpr FigureName READING{"D", "показание"};
inline constexpr FigureName LINE_READING{"D прямой", "показание по прямой"};
inline constexpr FigureName RESIDUAL{"Откл.", "отклонение от прямой"};
inline constexpr FigureName REMARK{"Замечание", "замечание"};
} // namespace PointFigure
// "концентрация ноль целых три десятых, показание 54, отклонение от прямой
// 0": a point's figures in words, each as the table of points shows it; the
// difference from the line only where one is given.
std::string spokenPoint(const CalibrationFit& fit, const CalibrationPoint& point,
                        std::optional<double> difference, char decimalSeparator);

} // namespace CalibrationText

} // namespace photometer
