#include "calibrationtext.h"

#include "numbertext.h"
#include "numberwords.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace photometer {

namespace CalibrationText {

namespace {

// Without an uncertainty to round to, D (whole units) gets one decimal and C three.
constexpr int readingDecimals = 1;
constexpr int concentrationDecimals = 3;
// The most decimals a point's C is shown with.
constexpr int pointConcentrationDecimals = 4;

// The decimal place that shows an uncertainty with two significant figures:
// negative for 100 and more (245 is shown as 250).
int decimalsFor(std::optional<double> uncertainty, int otherwise)
{
    if (!uncertainty || !(*uncertainty > 0.0) || !std::isfinite(*uncertainty))
        return otherwise;
    int decimals = 1 - static_cast<int>(std::floor(std::log10(*uncertainty)));
    // 0,0996 rounds up to 0,100: a figure more than two.
    if (std::round(*uncertainty * std::pow(10.0, decimals)) >= 100.0)
        --decimals;
    return std::clamp(decimals, -300, 15);
}

// value to the decimal place, never past whole units; "0" for a value that is
// zero at that place (unsigned, as formatFixed writes it), not a run of zeros.
std::string figure(double value, int decimals, char separator)
{
    const std::string text = NumberText::formatFixed(value, std::max(decimals, 0), separator);
    if (text.find_first_not_of("0.,") == std::string::npos)
        return "0";
    return typeset(text);
}

// An uncertainty of two significant figures, 100 and more included.
std::string uncertaintyText(double uncertainty, int decimals, char separator)
{
    if (decimals >= 0)
        return NumberText::formatFixed(uncertainty, decimals, separator);
    const double place = std::pow(10.0, -decimals);
    return NumberText::formatFixed(std::round(uncertainty / place) * place, 0, separator);
}

// Joins parts said the same way on screen and by a voice, and parts said
// apart.
Phrase same(const std::string& text)
{
    return {text, text};
}
Phrase number(const std::string& figure, char separator)
{
    return {figure, spokenNumber(figure, separator)};
}

const Phrase molar = same(" ") + Phrase{std::string(MOLAR_SHOWN), std::string(MOLAR_SPOKEN)};
const Phrase perMolar = same(" на") + molar;

// "180,0 ± 1,3", or "180,0" without an uncertainty; and the figure the
// unit's form follows.
std::pair<Phrase, std::string> withUncertainty(double value, std::optional<double> uncertainty,
                                               int otherwise, char separator)
{
    const int decimals = decimalsFor(uncertainty, otherwise);
    const std::string text = figure(value, decimals, separator);
    Phrase phrase = number(text, separator);
    if (!uncertainty)
        return {phrase, text};
    const std::string error = uncertaintyText(*uncertainty, decimals, separator);
    return {phrase + Phrase{" ± ", " плюс минус "} + number(error, separator), error};
}

// " усл. ед." after a figure, its words agreeing with it.
Phrase units(const std::string& figure)
{
    return Phrase{" усл. ед.", " " + unitsAfter(figure)};
}

// A spoken sentence: a capital first letter and a full stop at its end.
Phrase sentence(Phrase phrase)
{
    if (!phrase.spoken.empty() && !phrase.spoken.ends_with('.'))
        phrase.spoken += '.';
    return phrase;
}

// The first `characters` characters of UTF-8 text, and "…" if there were more:
// a text typed into the box may be thousands of characters long.
std::string shortened(const std::string& text, std::size_t characters)
{
    std::size_t end = 0;
    for (std::size_t count = 0; end < text.size() && count < characters; ++count) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end; // the rest of a character's bytes
    }
    return end < text.size() ? text.substr(0, end) + "…" : text;
}

// How much of a concentration text a line about an entry left out quotes.
constexpr std::size_t quotedCharacters = 24;
// The warnings name at most this many possible outliers; the table marks them all.
constexpr std::size_t outliersNamed = 10;

} // namespace

Phrase operator+(Phrase a, const Phrase& b)
{
    a.shown += b.shown;
    a.spoken += b.spoken;
    return a;
}

std::vector<std::string> shown(const std::vector<Phrase>& phrases)
{
    std::vector<std::string> lines;
    lines.reserve(phrases.size());
    for (const Phrase& phrase : phrases)
        lines.push_back(phrase.shown);
    return lines;
}

std::string spoken(const std::vector<Phrase>& phrases)
{
    std::string text;
    for (const Phrase& phrase : phrases) {
        if (phrase.spoken.empty())
            continue;
        text += (text.empty() ? "" : " ") + phrase.spoken;
    }
    return text;
}

std::string typeset(const std::string& figure)
{
    return figure.starts_with('-') ? std::string(MINUS_SIGN) + figure.substr(1) : figure;
}

std::string magnitude(const std::string& figure)
{
    return figure.starts_with(MINUS_SIGN) ? figure.substr(MINUS_SIGN.size()) : figure;
}

std::string spokenNumber(const std::string& figure, char separator)
{
    if (figure.starts_with(MINUS_SIGN))
        return NumberWords::spokenDecimal("-" + magnitude(figure), separator);
    return NumberWords::spokenDecimal(figure, separator);
}

std::string unitsAfter(const std::string& number)
{
    // A fraction: "2,5 условной единицы"; "6,0" is said "6", a whole number.
    const std::size_t mark = number.find_first_of(".,");
    if (mark != std::string::npos && number.find_first_not_of('0', mark + 1) != std::string::npos)
        return "условной единицы";
    const std::size_t last =
        number.find_last_of("0123456789", mark == std::string::npos ? std::string::npos : mark - 1);
    if (last == std::string::npos)
        return "условных единиц";
    const std::size_t first = last > 0 ? last - 1 : last;
    long long tail = 0;
    for (std::size_t i = first; i <= last; ++i)
        if (std::isdigit(static_cast<unsigned char>(number[i])))
            tail = tail * 10 + (number[i] - '0');
    return std::string(
        NumberWords::countForm(tail, "условная единица", "условные единицы", "условных единиц"));
}

Phrase equation(const CalibrationFit& fit, char separator)
{
    if (!fit.hasLine())
        return {};
    const std::string slope =
        figure(fit.slope, decimalsFor(fit.slopeError, readingDecimals), separator);
    // Signed as written: an intercept that rounds to zero is left out.
    const std::string intercept =
        figure(fit.intercept, decimalsFor(fit.interceptError, readingDecimals), separator);
    Phrase text = Phrase{"D = ", "Показание равно "} + number(slope, separator) +
                  Phrase{"·C", " умножить на концентрацию"};
    if (intercept != "0") {
        const bool negative = intercept.starts_with(MINUS_SIGN);
        text = text +
               Phrase{negative ? " " + std::string(MINUS_SIGN) + " " : " + ",
                      negative ? " минус " : " плюс "} +
               number(magnitude(intercept), separator);
    }
    return sentence(text);
}

std::string rSquared(const CalibrationFit& fit, char separator)
{
    return fit.rSquared ? "r² = " + NumberText::formatFixed(*fit.rSquared, 4, separator)
                        : std::string();
}

std::vector<Phrase> summary(const CalibrationFit& fit, char separator, std::size_t leftOutByHand)
{
    std::vector<Phrase> lines = figures(fit, separator, leftOutByHand);
    if (const Phrase line = equation(fit, separator); !line.shown.empty())
        lines.insert(lines.begin(), line);
    return lines;
}

std::vector<Phrase> figures(const CalibrationFit& fit, char separator, std::size_t leftOutByHand)
{
    switch (fit.status) {
    case FitStatus::NoPoints:
        if (leftOutByHand > 0)
            return {{"Все точки исключены вручную: чтобы провести прямую, верните хотя бы две "
                     "(пробел в таблице точек).",
                     "Все точки исключены вручную. Чтобы провести прямую, верните хотя бы две, "
                     "пробелом в таблице точек."}};
        return {
            {"Нет ни одной точки: в записях нет концентрации, которую можно прочесть как число.",
             "Нет ни одной точки, в записях нет концентрации, которую можно прочесть как "
             "число."}};
    case FitStatus::OneConcentration:
        return {fit.pointCount == 1
                    ? Phrase{"Одна точка: чтобы провести прямую, нужны опыты хотя бы при двух "
                             "разных концентрациях.",
                             "Одна точка. Чтобы провести прямую, нужны опыты хотя бы при двух "
                             "разных концентрациях."}
                    : Phrase{"Все точки при одной концентрации: чтобы провести прямую, нужны "
                             "опыты хотя бы при двух разных концентрациях.",
                             "Все точки при одной концентрации. Чтобы провести прямую, нужны "
                             "опыты хотя бы при двух разных концентрациях."}};
    case FitStatus::OutOfReach:
        return {{"Прямую не рассчитать: числа в записях слишком велики или слишком малы.",
                 "Прямую не рассчитать, числа в записях слишком велики или слишком малы."}};
    case FitStatus::LineOnly:
    case FitStatus::Complete:
        break;
    }
    std::vector<Phrase> lines;
    {
        const auto [slope, last] =
            withUncertainty(fit.slope, fit.slopeError, readingDecimals, separator);
        lines.push_back(sentence(Phrase{"Наклон b = ", "Наклон "} + slope +
                                 Phrase{" усл. ед.", " " + unitsAfter(last)} + perMolar));
    }
    {
        const auto [intercept, last] =
            withUncertainty(fit.intercept, fit.interceptError, readingDecimals, separator);
        lines.push_back(sentence(Phrase{"Отрезок a = ", "Отрезок "} + intercept + units(last)));
    }
    if (fit.rSquared)
        lines.push_back(
            sentence(Phrase{"r² = ", "Коэффициент детерминации "} +
                     number(NumberText::formatFixed(*fit.rSquared, 4, separator), separator)));
    else if (fit.status == FitStatus::Complete)
        lines.push_back({"r² не определён: все D одинаковы.",
                         "Коэффициент детерминации не определён, все показания одинаковы."});
    const int deviationDecimals = decimalsFor(fit.uncertaintyDeviation, 1);
    if (fit.residualDeviation) {
        const std::string s = figure(*fit.residualDeviation, deviationDecimals, separator);
        lines.push_back(sentence(Phrase{"s = ", "Разброс точек около прямой "} +
                                 number(s, separator) + units(s) +
                                 Phrase{" (разброс точек около прямой)", ""}));
    }
    if (fit.deviationAtResolution && fit.uncertaintyDeviation) {
        const std::string used = figure(*fit.uncertaintyDeviation, deviationDecimals, separator);
        lines.push_back(Phrase{"Точки лежат на прямой точнее цены деления; погрешности оценены по "
                               "цене деления 1 усл. ед., как при s = ",
                               "Точки лежат на прямой точнее цены деления. Погрешности оценены по "
                               "цене деления в одну условную единицу, как при разбросе "} +
                        number(used, separator) + units(used) + Phrase{"", "."});
    }
    const auto count = static_cast<long long>(fit.pointCount);
    lines.push_back({"Точек: " + NumberText::formatInteger(count),
                     "Всего точек " + NumberText::formatInteger(count) + "."});
    if (fit.status == FitStatus::LineOnly)
        lines.push_back({"Погрешности не оцениваются: для них нужно не меньше трёх точек.",
                         "Погрешности не оцениваются, для них нужно не меньше трёх точек."});
    if (fit.proportionalSlope) {
        lines.push_back({"Через начало координат, D = b₀·C:", "Прямая через начало координат."});
        const auto [slope, last] = withUncertainty(
            *fit.proportionalSlope, fit.proportionalSlopeError, readingDecimals, separator);
        lines.push_back(sentence(Phrase{"b₀ = ", "Её наклон "} + slope +
                                 Phrase{" усл. ед.", " " + unitsAfter(last)} + perMolar));
    }
    return lines;
}

std::vector<Phrase> warnings(const CalibrationFit& fit, std::span<const CalibrationPoint> points,
                             char separator)
{
    std::vector<Phrase> lines;
    if (fit.status != FitStatus::Complete)
        return lines;
    constexpr double looseFit = LOOSE_FIT;
    constexpr double wideSpread = 3.0; // units
    if (fit.rSquared && *fit.rSquared < looseFit) {
        const std::string limit = NumberText::formatDecimal(looseFit, separator);
        lines.push_back({"Внимание: r² меньше " + limit + ", точки заметно отходят от прямой.",
                         "Внимание, коэффициент детерминации ниже порога " +
                             spokenNumber(limit, separator) +
                             ", точки заметно отходят от прямой."});
    }
    if (fit.residualDeviation && *fit.residualDeviation > wideSpread) {
        const std::string limit = NumberText::formatDecimal(wideSpread, separator);
        lines.push_back({"Внимание: разброс s больше " + limit + " усл. ед., проверьте отсчёты.",
                         "Внимание, разброс превышает " + spokenNumber(limit, separator) + " " +
                             unitsAfter(limit) + ", проверьте отсчёты."});
    }
    std::size_t count = 0;
    for (std::size_t i = 0; i < fit.possibleOutliers.size() && i < points.size(); ++i) {
        if (!fit.possibleOutliers[i] || ++count > outliersNamed)
            continue;
        const std::string point = NumberText::formatInteger(points[i].number);
        const std::string distance = uncertaintyText(
            fit.distancesWithout[i], decimalsFor(fit.distancesWithout[i], 0), separator);
        const std::string spread = uncertaintyText(
            fit.deviationsWithout[i], decimalsFor(fit.deviationsWithout[i], 0), separator);
        lines.push_back(Phrase{"Возможный промах: точка № ", "Возможный промах. Точка номер "} +
                        same(point + " отходит от прямой, проведённой по остальным точкам, на ") +
                        number(distance, separator) + units(distance) +
                        Phrase{"; разброс остальных точек ", ". Разброс остальных точек "} +
                        number(spread, separator) + units(spread) +
                        same(", а отход больше трёх таких разбросов."));
    }
    if (count > outliersNamed)
        lines.push_back({"И другие возможные промахи, отмеченные в таблице точек.",
                         "И другие возможные промахи, отмеченные в таблице точек."});
    return lines;
}

Phrase leftOutReason(LeftOutReason reason)
{
    switch (reason) {
    case LeftOutReason::NotANumber:
        return same("не число");
    case LeftOutReason::Negative:
        return {"меньше 0: прибор такие не измеряет", "меньше 0, прибор такие не измеряет"};
    case LeftOutReason::TooHigh: {
        const std::string limit =
            NumberText::formatInteger(static_cast<long long>(LIMIT_CONCENTRATION));
        return Phrase{limit, limit} + molar +
               Phrase{" и больше: прибор такие не измеряет", " и больше, прибор такие не измеряет"};
    }
    case LeftOutReason::NoReading:
        return same("показание не число");
    case LeftOutReason::ByHand:
        return same("исключена вручную");
    case LeftOutReason::Control:
        return same("контрольный раствор");
    }
    return {};
}

Phrase leftOutHeading(bool any)
{
    const Phrase heading{"Не учтены", "Не учтены"};
    return any ? heading + Phrase{":", ""} : heading + Phrase{": нет", ", нет"};
}

std::vector<Phrase> leftOut(std::span<const LeftOutEntry> entries, char separator)
{
    std::vector<Phrase> lines;
    lines.reserve(entries.size());
    for (const LeftOutEntry& entry : entries) {
        const std::string number = NumberText::formatInteger(entry.number);
        const std::string quoted = shortened(entry.concentration, quotedCharacters);
        // A voice reads "…" out: what is cut off is left unsaid.
        const std::string said =
            quoted.ends_with("…") ? quoted.substr(0, quoted.size() - std::string_view("…").size())
                                  : quoted;
        lines.push_back(sentence(
            Phrase{"№ " + number + ", «" + quoted + "»: ",
                   "Запись " + number + ", концентрация " + spokenNumber(said, separator) + ", "} +
            leftOutReason(entry.reason)));
    }
    return lines;
}

std::vector<Phrase> reading(const CalibrationFit& fit, double value, char separator,
                            CalibrationLine line)
{
    const std::optional<ConcentrationReading> result = readConcentration(fit, value, line);
    if (!result) {
        if (!fit.hasLine())
            return {same("Без прямой концентрацию по графику не найти.")};
        if (fit.slopeOf(line) == 0.0)
            return {{"Прямая горизонтальна: D не зависит от C, концентрацию по графику не найти.",
                     "Прямая горизонтальна, показание не зависит от концентрации, концентрацию по "
                     "графику не найти."}};
        return {{"Для такого D концентрацию не рассчитать: число слишком велико.",
                 "Для такого показания концентрацию не рассчитать, число слишком велико."}};
    }
    std::vector<Phrase> lines{sentence(Phrase{"C = ", "Концентрация "} +
                                       withUncertainty(result->concentration, result->uncertainty,
                                                       concentrationDecimals, separator)
                                           .first +
                                       molar)};
    if (line == CalibrationLine::ThroughOrigin)
        lines.push_back(same("Отсчёт по прямой через начало координат."));
    if (result->outsideMeasuredRange) {
        const std::string low = NumberText::formatDecimal(fit.lowestReading, separator);
        const std::string high = NumberText::formatDecimal(fit.highestReading, separator);
        lines.push_back({"D вне измеренного диапазона (от " + low + " до " + high +
                             "): прямая продолжена за точки, ответ ненадёжен.",
                         "Показание задания вне измеренного диапазона, наименьшее измеренное "
                         "показание " +
                             spokenNumber(low, separator) + ", наибольшее " +
                             spokenNumber(high, separator) +
                             ", прямая продолжена за точки, ответ ненадёжен."});
    }
    return lines;
}

namespace {

int toleranceDecimals(const AnswerCheck& check)
{
    return check.toleranceOfTheGraph ? concentrationDecimals
                                     : decimalsFor(check.tolerance, concentrationDecimals);
}

std::string toleranceText(const AnswerCheck& check, char separator)
{
    return uncertaintyText(check.tolerance, toleranceDecimals(check), separator);
}

// The difference to the tolerance's decimal place, with more where the two
// would read alike: "дальше, чем 0,031; разница 0,031" says nothing.
std::string differenceText(const AnswerCheck& check, char separator)
{
    const std::string tolerance = toleranceText(check, separator);
    int decimals = toleranceDecimals(check);
    std::string text = figure(check.difference, decimals, separator);
    for (int more = 0; more < 3 && magnitude(text) == tolerance; ++more)
        text = figure(check.difference, ++decimals, separator);
    return text;
}

Phrase hint(const AnswerCheck& check)
{
    switch (check.hint) {
    case AnswerHint::ReadingItself:
        return {"Похоже, записано само показание D, а не концентрация.",
                "Похоже, записано само показание, а не концентрация."};
    case AnswerHint::Multiplied:
        return {"Похоже, D умножено на наклон, а его надо разделить: перепутаны оси.",
                "Похоже, показание умножено на наклон, а его надо разделить, перепутаны оси."};
    case AnswerHint::PowerOfTen:
        return Phrase{"Похоже, запятая не на месте или взяты не те единицы: ответ в",
                      "Похоже, запятая не на месте или взяты не те единицы, ответ нужен в"} +
               molar + same(".");
    case AnswerHint::PointInstead: {
        const std::string point = NumberText::formatInteger(check.pointNumber);
        return {"Похоже, взята концентрация точки № " + point + ", а ответ читается по прямой.",
                "Похоже, взята концентрация точки номер " + point +
                    ", а ответ читается по прямой."};
    }
    case AnswerHint::OtherLine:
        return same(check.line == CalibrationLine::Fitted
                        ? "Ответ сходится с прямой через начало координат, а отсчёт здесь по "
                          "подобранной прямой."
                        : "Ответ сходится с подобранной прямой, а отсчёт здесь по прямой через "
                          "начало координат.");
    case AnswerHint::None:
        break;
    }
    return {"От D на оси показаний проведите горизонталь до прямой, от точки пересечения "
            "опустите перпендикуляр на ось концентраций.",
            "От показания задания на оси показаний проведите горизонталь до прямой, от точки "
            "пересечения опустите перпендикуляр на ось концентраций."};
}

} // namespace

std::vector<Phrase> verdict(const AnswerCheck& check, char separator, bool withDifference)
{
    const std::string tolerance = toleranceText(check, separator);
    std::vector<Phrase> lines;
    if (check.right)
        lines.push_back(Phrase{"Верно: ответ отличается от расчёта не больше, чем на допуск ",
                               "Верно. Ответ отличается от расчёта не больше, чем на допуск "} +
                        number(tolerance, separator) + molar + same("."));
    else
        lines.push_back(Phrase{"Неверно: ответ отличается от расчёта больше, чем на допуск ",
                               "Неверно. Ответ отличается от расчёта больше, чем на допуск "} +
                        number(tolerance, separator) + molar + same("."));
    if (withDifference)
        lines.push_back(Phrase{"Разница ответа и расчёта ", "Разница ответа и расчёта "} +
                        number(differenceText(check, separator), separator) + molar + same("."));
    if (!check.right)
        lines.push_back(hint(check));
    return lines;
}

Phrase tolerance(const AnswerCheck& check, char separator)
{
    const std::string tolerance = toleranceText(check, separator);
    const std::string graph = NumberText::formatFixed(GRAPH_READING_TOLERANCE, 3, separator);
    if (check.toleranceOfTheGraph)
        return Phrase{"Допуск ", "Допуск "} + number(tolerance, separator) + molar +
               Phrase{" — точность чтения графика на миллиметровой бумаге: 1 мм по оси "
                      "концентраций при масштабе 1 см на ",
                      ", это точность чтения графика на миллиметровой бумаге, 1 миллиметр по оси "
                      "концентраций при масштабе 1 сантиметр на "} +
               number(NumberText::formatFixed(0.05, 2, separator), separator) + molar + same(".");
    return Phrase{"Допуск 2u = ", "Допуск "} + number(tolerance, separator) + molar +
           Phrase{": удвоенная погрешность расчёта u, которую даёт разброс точек около прямой; она "
                  "больше точности чтения графика, ",
                  ", это удвоенная погрешность расчёта, которую даёт разброс точек около прямой, "
                  "она больше точности чтения графика, "} +
           number(graph, separator) + molar + same(".");
}

std::string residual(const CalibrationFit& fit, double value, char separator)
{
    return figure(value, decimalsFor(fit.uncertaintyDeviation, readingDecimals), separator);
}

std::string lineReading(const CalibrationFit& fit, double concentration, char separator)
{
    return figure(fit.lineAt(concentration), decimalsFor(fit.uncertaintyDeviation, readingDecimals),
                  separator);
}

std::string concentration(double value, char separator)
{
    std::string text = figure(value, pointConcentrationDecimals, separator);
    if (text.find(separator) != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.ends_with(separator))
            text.pop_back();
    }
    return text;
}

std::string spokenPoint(const CalibrationFit& fit, const CalibrationPoint& point,
                        std::optional<double> difference, char separator)
{
    const auto named = [separator](const FigureName& name, const std::string& figure) {
        return std::string(name.spoken) + " " + spokenNumber(figure, separator);
    };
    std::string text =
        named(PointFigure::CONCENTRATION, concentration(point.concentration, separator)) + ", " +
        named(PointFigure::READING, NumberText::formatDecimal(point.reading, separator));
    if (difference)
        text += ", " + named(PointFigure::RESIDUAL, residual(fit, *difference, separator));
    return text;
}

} // namespace CalibrationText

} // namespace photometer
