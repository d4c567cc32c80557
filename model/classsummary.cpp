#include "classsummary.h"

#include "numbertext.h"
#include "numberwords.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <tuple>

namespace photometer::ClassSummary {

namespace {

using CalibrationText::Phrase;

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Every byte sequence a well-formed UTF-8 encoder writes, and nothing else:
// a file re-saved in a Windows code page is caught here, not read as junk.
bool isUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        std::size_t length = 0;
        char32_t least = 0;
        if (c < 0x80)
            length = 1;
        else if ((c & 0xE0) == 0xC0)
            length = 2, least = 0x80;
        else if ((c & 0xF0) == 0xE0)
            length = 3, least = 0x800;
        else if ((c & 0xF8) == 0xF0)
            length = 4, least = 0x10000;
        else
            return false;
        if (at + length > text.size())
            return false;
        char32_t code = length == 1 ? c : c & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            const unsigned char d = static_cast<unsigned char>(text[at + i]);
            if ((d & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (d & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        at += length;
    }
    return true;
}

const std::vector<std::string>& tableHeader()
{
    static const std::vector<std::string> header(JournalTable::HEADER.begin(),
                                                 JournalTable::HEADER.end());
    return header;
}

// The table's header line as the program writes it with this field separator.
std::string headerLine(char fieldSeparator)
{
    std::string line = JournalTable::csvLine(tableHeader(), fieldSeparator == ';' ? ',' : '.');
    line.resize(line.size() - 2); // CRLF
    return line;
}

// The field separator of the first line that is the table's header.
std::optional<char> fieldSeparatorOf(std::string_view text)
{
    const std::string semicolon = headerLine(';');
    const std::string comma = headerLine(',');
    // Split as the records are: at LF, CR or both.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (line == semicolon)
            return ';';
        if (line == comma)
            return ',';
        start = end + 1;
    }
    return std::nullopt;
}

struct Record {
    // At most one more than any line of the program's has, so that a line of
    // a million separators holds no million fields.
    static constexpr std::size_t MOST_FIELDS = JournalTable::HEADER.size() + 1;
    std::vector<std::string> fields;
    std::size_t line = 0; // the file's line it starts on, from 1
};

// RFC 4180 records one at a time, each read over the last: a file of blank
// lines takes no memory a line. A line end is LF, CRLF or a lone CR; a final
// line end starts no record.
class RecordReader {
public:
    RecordReader(std::string_view text, char fieldSeparator)
        : text_(text)
        , fieldSeparator_(fieldSeparator)
        , plainEnd_{fieldSeparator, '\r', '\n'}
    {
    }

    // False at the end, or where a quote is left open or closed amiss.
    bool next(Record& record)
    {
        if (at_ >= text_.size() || brokenLine_)
            return false;
        record.fields.clear();
        record.line = line_;
        for (;;) {
            std::string field;
            if (!readField(field))
                return false;
            if (record.fields.size() < Record::MOST_FIELDS)
                record.fields.push_back(std::move(field));
            if (at_ < text_.size() && text_[at_] == fieldSeparator_) {
                ++at_;
                continue;
            }
            break;
        }
        if (at_ < text_.size() && text_[at_] == '\r')
            ++at_;
        if (at_ < text_.size() && text_[at_] == '\n')
            ++at_;
        ++line_;
        return true;
    }

    std::optional<std::size_t> brokenLine() const { return brokenLine_; }

private:
    bool readField(std::string& field)
    {
        if (at_ >= text_.size() || text_[at_] != '"') {
            const std::size_t stop = std::min(text_.find_first_of(plainEnd_, at_), text_.size());
            field.assign(text_.substr(at_, stop - at_));
            at_ = stop;
            return true;
        }
        const std::size_t openedOn = line_;
        ++at_;
        for (;;) {
            const std::size_t quote = text_.find('"', at_);
            if (quote == std::string_view::npos) {
                brokenLine_ = openedOn;
                return false;
            }
            const std::string_view part = text_.substr(at_, quote - at_);
            line_ += static_cast<std::size_t>(std::ranges::count(part, '\n'));
            field += part;
            at_ = quote + 1;
            if (at_ < text_.size() && text_[at_] == '"') {
                field += '"';
                ++at_;
                continue;
            }
            break;
        }
        if (at_ < text_.size() && text_[at_] != fieldSeparator_ && text_[at_] != '\r' &&
            text_[at_] != '\n') {
            brokenLine_ = line_;
            return false;
        }
        return true;
    }

    std::string_view text_;
    char fieldSeparator_;
    std::string plainEnd_; // what ends a field without quotes
    std::size_t at_ = 0;
    std::size_t line_ = 1;
    std::optional<std::size_t> brokenLine_;
};

// The program defuses a value a spreadsheet would run as a formula with an
// apostrophe, and only such a value: the apostrophe goes where the rest looks
// like a formula, so a name typed with one of its own keeps it.
std::string undefused(std::string field)
{
    if (!field.starts_with('\''))
        return field;
    if (JournalTable::looksLikeFormula(std::string_view(field).substr(1)))
        field.erase(0, 1);
    return field;
}

template <typename Number>
std::optional<Number> wholeNumber(std::string_view text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool isBlankRecord(const Record& record)
{
    return record.fields.size() == 1 && record.fields.front().empty();
}

std::string lineText(std::size_t line)
{
    return NumberText::formatInteger(static_cast<long long>(line));
}

ReadOutcome refused(std::string error)
{
    return {std::nullopt, std::move(error)};
}

std::string quotedLabel(std::string_view label)
{
    return "«" + std::string(label) + "»";
}

} // namespace

ReadOutcome readResults(std::string_view bytes, std::string_view lessonWord)
{
    const std::string notOurs = "Это не файл результатов, сохранённый программой: в нём нет "
                                "таблицы опытов.";
    if (bytes.starts_with(BYTE_ORDER_MARK))
        bytes.remove_prefix(BYTE_ORDER_MARK.size());
    if (!isUtf8(bytes))
        return refused("Файл не в кодировке UTF-8: это не файл результатов, сохранённый "
                       "программой, или он пересохранён в другой кодировке.");
    const std::optional<char> fieldSeparator = fieldSeparatorOf(bytes);
    if (!fieldSeparator)
        return refused(notOurs);
    const char decimalSeparator = *fieldSeparator == ';' ? ',' : '.';
    RecordReader reader(bytes, *fieldSeparator);
    const auto brokenQuotes = [&] {
        return refused("Строка " + lineText(*reader.brokenLine()) +
                       ": кавычки не закрыты или закрыты не там; файл обрезан или изменён.");
    };
    Record record;

    // The heading: label and value, one a line, then a blank line, then the
    // table's header.
    const std::array<std::string_view, 7> labels{
        Lesson::Heading::STUDENT,         Lesson::Heading::CLASS,
        Lesson::Heading::LESSON,          Lesson::Heading::VARIANT,
        Lesson::Heading::CONTROL_READING, Lesson::Heading::CONTROL_ANSWER,
        Lesson::Heading::CONTROL_VERDICT};
    std::map<std::string_view, std::string> heading;
    bool blankSeen = false;
    for (;;) {
        if (!reader.next(record))
            return reader.brokenLine() ? brokenQuotes() : refused(notOurs);
        if (record.fields == tableHeader())
            break;
        if (isBlankRecord(record)) {
            blankSeen = true;
            continue;
        }
        const auto label = record.fields.size() == 2
                               ? std::ranges::find(labels, record.fields.front())
                               : labels.end();
        if (blankSeen || label == labels.end())
            return refused("Строка " + lineText(record.line) +
                           " над таблицей не из тех, что пишет программа: файл изменён.");
        if (!heading.emplace(*label, undefused(std::move(record.fields.back()))).second)
            return refused("Строка " + quotedLabel(*label) + " повторяется: файл изменён.");
    }
    if (heading.empty())
        return refused("Файл сохранён без урока: в нём нет имени ученика, класса, кода урока и "
                       "варианта.");
    for (const std::string_view label : {Lesson::Heading::STUDENT, Lesson::Heading::CLASS,
                                         Lesson::Heading::LESSON, Lesson::Heading::VARIANT}) {
        const auto found = heading.find(label);
        // A class may be left blank; a name, a lesson and a variant may not.
        if (found == heading.end() ||
            (label != Lesson::Heading::CLASS && Lesson::normalised(found->second).empty()))
            return refused("В файле нет строки " + quotedLabel(label) + ".");
    }

    StudentResults results;
    results.decimalSeparator = decimalSeparator;
    results.student = {heading[Lesson::Heading::LESSON], heading[Lesson::Heading::CLASS],
                       heading[Lesson::Heading::STUDENT]};
    results.variant = heading[Lesson::Heading::VARIANT];
    if (!Lesson::isVariantCode(results.variant))
        return refused("Код варианта в файле неверен: в нём ошибка или он изменён.");
    if (results.variant != Lesson::variantCode(lessonWord, results.student)) {
        ReadOutcome outcome = refused(
            "Вариант не соответствует имени, классу, коду урока и слову урока.");
        outcome.wrongVariant = true;
        return outcome;
    }

    // The table: three fields a row, a whole number for the entry and for D;
    // blank lines only after it.
    std::optional<std::size_t> blankLine;
    // The readings of the control's rows: a student may have measured it again.
    std::set<int> controlReadings;
    while (reader.next(record)) {
        if (isBlankRecord(record)) {
            blankLine = blankLine.value_or(record.line);
            continue;
        }
        const std::string changed = "Строка " + lineText(blankLine.value_or(record.line));
        if (blankLine || record.fields.size() != JournalTable::HEADER.size())
            return refused(changed + " таблицы не из трёх полей: файл обрезан или изменён.");
        JournalEntry entry;
        const auto number = wholeNumber<long long>(record.fields[0]);
        const auto reading = wholeNumber<int>(record.fields[2]);
        if (!number || !reading || *reading > HIGHEST_READING)
            return refused(changed + ": номер или показание не целое число шкалы: файл изменён.");
        entry.number = *number;
        entry.concentration = undefused(std::move(record.fields[1]));
        entry.reading = std::move(record.fields[2]);
        if (entry.concentration == Lesson::CONTROL_TEXT)
            controlReadings.insert(*reading);
        results.entries.push_back(std::move(entry));
    }
    if (reader.brokenLine())
        return brokenQuotes();

    // The control's reading is one the table holds; a student may have typed
    // the control's word as a concentration, or cleared the journal after
    // answering, so a control row or an answer alone is no fault.
    const auto controlLine = [&](std::string_view label) -> const std::string* {
        const auto found = heading.find(label);
        return found == heading.end() ? nullptr : &found->second;
    };
    const std::string* reading = controlLine(Lesson::Heading::CONTROL_READING);
    const std::string* answer = controlLine(Lesson::Heading::CONTROL_ANSWER);
    const std::string* verdict = controlLine(Lesson::Heading::CONTROL_VERDICT);
    if (reading) {
        results.controlReading = wholeNumber<int>(*reading);
        if (!results.controlReading || !controlReadings.contains(*results.controlReading))
            return refused("Строка " + quotedLabel(Lesson::Heading::CONTROL_READING) +
                           " не сходится с таблицей: файл изменён.");
    }
    if ((answer == nullptr) != (verdict == nullptr) ||
        (verdict && *verdict != "Верно" && *verdict != "Неверно"))
        return refused("Строки " + quotedLabel(Lesson::Heading::CONTROL_ANSWER) + " и " +
                       quotedLabel(Lesson::Heading::CONTROL_VERDICT) +
                       " не сходятся: файл изменён.");
    if (answer) {
        results.controlAnswerText = *answer;
        results.controlAnswer = NumberText::parseDecimal(*answer, decimalSeparator);
        results.controlVerdictText = *verdict;
    }
    return {std::move(results), {}};
}

namespace {

// The answer as typed and the key are decimals: a difference equal to the
// tolerance is within it, which binary fractions alone would lose.
bool withinTolerance(double difference, double tolerance)
{
    return std::abs(difference) <= tolerance * (1.0 + 1e-9);
}

// The student a file is of, however the name was typed: as the variant takes it.
std::string identity(const Lesson::Student& student)
{
    return Lesson::normalised(student.lessonCode) + '\x1f' + Lesson::normalised(student.className) +
           '\x1f' + Lesson::normalised(student.name);
}

// The results' indices in the rows' order: the list's, then by name.
std::vector<std::size_t> rowOrder(std::span<const StudentResults> results,
                                  std::span<const std::string> classList)
{
    std::map<std::string, std::size_t> placeInList;
    for (const std::string& name : classList)
        placeInList.emplace(Lesson::normalised(name), placeInList.size());
    struct Place {
        std::size_t inList;
        std::string name;
    };
    std::vector<Place> places;
    places.reserve(results.size());
    for (const StudentResults& student : results) {
        std::string name = Lesson::normalised(student.student.name);
        const auto listed = placeInList.find(name);
        places.push_back(
            {listed == placeInList.end() ? placeInList.size() : listed->second, std::move(name)});
    }
    std::vector<std::size_t> order(results.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
        return std::tie(places[a].inList, places[a].name) <
               std::tie(places[b].inList, places[b].name);
    });
    return order;
}

template <typename Row>
void markRepeated(std::vector<Row>& rows)
{
    std::map<std::string_view, std::size_t> count; // rows a variant has
    for (const Row& row : rows)
        ++count[row.variant];
    for (Row& row : rows)
        row.repeated = count[row.variant] > 1;
}

} // namespace

Summary summarise(std::span<const StudentResults> results,
                  std::span<const std::string> classList)
{
    Summary summary;
    std::vector<CalibrationData> data;
    data.reserve(results.size());
    // A student who saved twice would weigh the class's line twice.
    std::set<std::string> pooledStudents;
    for (const StudentResults& student : results) {
        data.push_back(calibrationData(student.entries, student.decimalSeparator));
        if (pooledStudents.insert(identity(student.student)).second)
            summary.pooledPoints.insert(summary.pooledPoints.end(), data.back().points.begin(),
                                        data.back().points.end());
    }
    summary.pooled = fitCalibration(summary.pooledPoints);
    // Three points or more: a line with its spread.
    const bool pooledJudges = summary.pooled.uncertaintyDeviation.has_value();

    for (const std::size_t i : rowOrder(results, classList)) {
        const StudentResults& student = results[i];
        const std::vector<CalibrationPoint>& points = data[i].points;
        StudentRow row;
        row.student = student.student;
        row.variant = student.variant;
        row.fit = fitCalibration(points);
        row.keyThousandths = Lesson::controlThousandths(student.variant);
        row.keyConcentration = Lesson::controlConcentration(student.variant);
        row.perfectReading = Lesson::perfectReading(row.keyConcentration);
        row.controlReading = student.controlReading;
        row.controlAnswerText = student.controlAnswerText;
        row.controlAnswer = student.controlAnswer;
        row.savedVerdictText = student.controlVerdictText;
        if (row.controlReading && row.controlAnswer)
            row.ownCheck = checkAnswer(row.fit, points, *row.controlReading, *row.controlAnswer,
                                       CalibrationLine::Fitted);
        if (row.controlAnswer && std::isfinite(*row.controlAnswer)) {
            row.keyDifference = *row.controlAnswer - row.keyConcentration;
            row.rightByKey = withinTolerance(row.keyDifference, row.keyTolerance);
        }
        if (pooledJudges && !points.empty()) {
            double sum = 0.0;
            for (const CalibrationPoint& point : points)
                sum += point.reading - summary.pooled.lineAt(point.concentration);
            const double n = static_cast<double>(points.size());
            row.meanClassResidual = sum / n;
            row.classResidualLimit = 3.0 * *summary.pooled.uncertaintyDeviation / std::sqrt(n);
            row.classLine = std::abs(row.meanClassResidual) <= row.classResidualLimit
                                ? ClassLineFit::Near
                                : ClassLineFit::Off;
        }
        summary.rows.push_back(std::move(row));
    }
    markRepeated(summary.rows);
    std::set<std::string> sent;
    for (const StudentResults& student : results)
        sent.insert(Lesson::normalised(student.student.name));
    std::set<std::string> listed;
    for (const std::string& name : classList) {
        const std::string normal = Lesson::normalised(name);
        if (!normal.empty() && !sent.contains(normal) && listed.insert(normal).second)
            summary.missing.push_back(name);
    }
    return summary;
}

namespace {

bool isEdgeBlank(std::string_view text, std::size_t at)
{
    const char c = text[at];
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Blanks at the ends dropped, the no-break one too.
std::string_view trimmed(std::string_view text)
{
    const std::string_view noBreak = "\xC2\xA0";
    for (;;) {
        if (!text.empty() && isEdgeBlank(text, 0))
            text.remove_prefix(1);
        else if (text.starts_with(noBreak))
            text.remove_prefix(noBreak.size());
        else if (!text.empty() && isEdgeBlank(text, text.size() - 1))
            text.remove_suffix(1);
        else if (text.ends_with(noBreak))
            text.remove_suffix(noBreak.size());
        else
            return text;
    }
}

} // namespace

std::vector<KeyRow> keyRows(std::string_view lessonWord, std::string_view lessonCode,
                            std::string_view className, std::span<const std::string> names)
{
    std::vector<KeyRow> rows;
    for (const std::string& typed : names) {
        const std::string_view name = trimmed(typed);
        if (Lesson::normalised(name).empty())
            continue;
        KeyRow row;
        row.name = std::string(name);
        row.variant = Lesson::variantCode(
            lessonWord, {std::string(lessonCode), std::string(className), std::string(name)});
        row.thousandths = Lesson::controlThousandths(row.variant);
        row.concentration = Lesson::controlConcentration(row.variant);
        row.perfectReading = Lesson::perfectReading(row.concentration);
        rows.push_back(std::move(row));
    }
    markRepeated(rows);
    return rows;
}

std::vector<std::string> namesOfList(std::string_view text)
{
    if (text.starts_with(BYTE_ORDER_MARK))
        text.remove_prefix(BYTE_ORDER_MARK.size());
    std::vector<std::string> names;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view name = trimmed(text.substr(0, end));
        if (!Lesson::normalised(name).empty())
            names.emplace_back(name);
        text.remove_prefix(end);
        if (text.starts_with("\r\n"))
            text.remove_prefix(2);
        else if (!text.empty())
            text.remove_prefix(1);
    }
    return names;
}

namespace Text {

namespace {

constexpr std::string_view MISSING = "—";
const Phrase MOLAR{" " + std::string(MOLAR_SHOWN), " " + std::string(MOLAR_SPOKEN)};

std::string thousandthsText(int thousandths, char separator)
{
    return NumberText::formatFixed(thousandths / 1000.0, 3, separator);
}

Phrase number(const std::string& figure, char separator)
{
    return {figure, CalibrationText::spokenNumber(figure, separator)};
}

Phrase same(std::string_view text)
{
    return {std::string(text), std::string(text)};
}

std::string toleranceText(double tolerance, char separator)
{
    return NumberText::formatFixed(tolerance, 3, separator);
}

std::string verdictWord(bool right)
{
    return right ? "верно" : "неверно";
}

// The own line's verdict, and the saved one where it differs.
Phrase ownVerdict(const StudentRow& row)
{
    const std::string saved = row.savedVerdictText;
    const std::string savedSaid = saved == "Верно" ? "верно" : "неверно";
    if (!row.ownCheck)
        return saved.empty() ? same(MISSING) : Phrase{"в файле: " + saved, "в файле " + savedSaid};
    Phrase text = same(verdictWord(row.ownCheck->right));
    if (!saved.empty() && (saved == "Верно") != row.ownCheck->right)
        text = text + Phrase{" (в файле: " + saved + ")", ", в файле " + savedSaid};
    return text;
}

std::string classLineWord(ClassLineFit fit)
{
    switch (fit) {
    case ClassLineFit::Near:
        return "да";
    case ClassLineFit::Off:
        return "нет";
    case ClassLineFit::NotJudged:
        break;
    }
    return std::string(MISSING);
}

std::string answerText(const StudentRow& row, char separator)
{
    if (row.controlAnswer)
        return NumberText::regionalForm(row.controlAnswerText, separator);
    return row.controlAnswerText.empty() ? std::string(MISSING) : "не число";
}

std::string nameCell(const std::string& name, bool repeated)
{
    return repeated ? name + std::string(REPEATED_MARK) : name;
}

std::vector<std::string> fieldsOf(std::span<const std::string_view> texts)
{
    return {texts.begin(), texts.end()};
}

// Label and value a line, defused, then the blank line before the table.
std::string headingCsv(std::span<const std::pair<std::string_view, std::string>> lines,
                       char decimalSeparator)
{
    std::string out;
    for (const auto& [label, value] : lines)
        out += JournalTable::csvLine(std::vector{std::string(label), JournalTable::defused(value)},
                                     decimalSeparator);
    return out + "\r\n";
}

} // namespace

std::array<std::string, 5> keyCells(const KeyRow& row, char decimalSeparator)
{
    return {nameCell(row.name, row.repeated), row.variant,
            thousandthsText(row.thousandths, decimalSeparator),
            NumberText::formatInteger(row.perfectReading),
            toleranceText(row.tolerance, decimalSeparator)};
}

Phrase keyRow(const KeyRow& row, char decimalSeparator)
{
    const std::array<std::string, 5> cells = keyCells(row, decimalSeparator);
    Phrase text = same(row.name) + Phrase{": вариант " + row.variant,
                                          ". Вариант " + Lesson::spokenVariantCode(row.variant)};
    if (row.repeated)
        text = text + Phrase{std::string(REPEATED_MARK), ", повторяется"};
    return text + Phrase{", C = ", ". Концентрация "} + number(cells[2], decimalSeparator) + MOLAR +
           Phrase{", D = ", ". Показание "} + same(cells[3]) +
           Phrase{", допуск ± ", ". Допуск плюс минус "} + number(cells[4], decimalSeparator) +
           MOLAR + Phrase{"", "."};
}

std::string keyCsv(std::span<const KeyRow> rows, std::string_view lessonWord,
                   std::string_view lessonCode, std::string_view className,
                   char decimalSeparator)
{
    std::string out = std::string(BYTE_ORDER_MARK) +
                      headingCsv(std::vector<std::pair<std::string_view, std::string>>{
                                     {LESSON_WORD, std::string(lessonWord)},
                                     {Lesson::Heading::LESSON, std::string(lessonCode)},
                                     {Lesson::Heading::CLASS, std::string(className)}},
                                 decimalSeparator);
    out += JournalTable::csvLine(fieldsOf(KEY_HEADER), decimalSeparator);
    for (const KeyRow& row : rows) {
        std::array<std::string, 5> cells = keyCells(row, decimalSeparator);
        cells[0] = JournalTable::defused(cells[0]);
        out += JournalTable::csvLine(cells, decimalSeparator);
    }
    return out;
}

std::array<std::string, 10> summaryCells(const StudentRow& row, char decimalSeparator)
{
    return {nameCell(row.student.name, row.repeated),
            row.variant,
            row.fit.hasLine() ? NumberText::formatFixed(row.fit.slope, 1, decimalSeparator)
                              : std::string(MISSING),
            row.fit.rSquared ? NumberText::formatFixed(*row.fit.rSquared, 4, decimalSeparator)
                             : std::string(MISSING),
            row.controlReading ? NumberText::formatInteger(*row.controlReading)
                               : std::string(MISSING),
            answerText(row, decimalSeparator),
            thousandthsText(row.keyThousandths, decimalSeparator),
            ownVerdict(row).shown,
            row.rightByKey ? verdictWord(*row.rightByKey) : std::string(MISSING),
            classLineWord(row.classLine)};
}

Phrase summaryRow(const StudentRow& row, char decimalSeparator)
{
    const std::array<std::string, 10> cells = summaryCells(row, decimalSeparator);
    Phrase text = same(row.student.name) +
                  (row.repeated ? Phrase{std::string(REPEATED_MARK), ", повторяется"} : Phrase{}) +
                  Phrase{", вариант " + row.variant + ": ",
                         ", вариант " + Lesson::spokenVariantCode(row.variant) + ". "};
    if (row.fit.hasLine()) {
        text = text + Phrase{"b = ", "Наклон "} + number(cells[2], decimalSeparator);
        if (row.fit.rSquared)
            text = text + Phrase{", r² = ", ", коэффициент детерминации "} +
                   number(cells[3], decimalSeparator);
    } else
        text = text + Phrase{"прямой нет", "Прямой нет"};
    text = text + Phrase{"; ", ". "};
    if (!row.controlReading)
        text = text + Phrase{"контроль не измерен", "Контроль не измерен"};
    else {
        text = text + Phrase{"контроль D = ", "Контроль, показание "} + same(cells[4]);
        if (!row.controlAnswerText.empty())
            text = text + Phrase{", ответ ", ", ответ "} + number(cells[5], decimalSeparator) +
                   (row.controlAnswer ? MOLAR : Phrase{});
        else
            text = text + Phrase{", ответа нет", ", ответа нет"};
    }
    text = text + Phrase{"; ключ ", ". Ключ "} + number(cells[6], decimalSeparator) + MOLAR;
    if (row.ownCheck || !row.savedVerdictText.empty())
        text = text + Phrase{"; по своей прямой ", ". По своей прямой "} + ownVerdict(row);
    if (row.rightByKey)
        text = text + Phrase{"; по ключу ", ". По ключу "} + same(cells[8]);
    switch (row.classLine) {
    case ClassLineFit::Near:
        text = text + Phrase{"; точки у линии класса", ". Точки у линии класса"};
        break;
    case ClassLineFit::Off:
        text =
            text + Phrase{"; точки в стороне от линии класса", ". Точки в стороне от линии класса"};
        break;
    case ClassLineFit::NotJudged:
        break;
    }
    return text + Phrase{".", "."};
}

std::vector<std::pair<std::string_view, std::string>> summaryHeading(const Summary& summary)
{
    std::vector<std::pair<std::string_view, std::string>> lines;
    for (const std::string_view label : {Lesson::Heading::LESSON, Lesson::Heading::CLASS}) {
        // Each as the first file has it: «X-7» typed with a Latin X is «Х-7».
        std::vector<std::string_view> values;
        std::vector<std::string> seen;
        for (const StudentRow& row : summary.rows) {
            const std::string& value =
                label == Lesson::Heading::LESSON ? row.student.lessonCode : row.student.className;
            std::string same = Lesson::normalised(value);
            if (std::ranges::find(seen, same) == seen.end()) {
                seen.push_back(std::move(same));
                values.push_back(value);
            }
        }
        std::string joined;
        for (const std::string_view value : values)
            joined += (joined.empty() ? "" : ", ") + std::string(value);
        lines.emplace_back(label, std::move(joined));
    }
    return lines;
}

std::optional<Phrase> missingLine(const Summary& summary)
{
    if (summary.missing.empty())
        return std::nullopt;
    std::string names;
    for (const std::string& name : summary.missing)
        names += (names.empty() ? "" : ", ") + name;
    return Phrase{"Нет файла: " + names + ".", "Нет файла: " + names + "."};
}

std::vector<Phrase> pooledLine(const Summary& summary, char decimalSeparator)
{
    std::vector<Phrase> lines = CalibrationText::summary(summary.pooled, decimalSeparator);
    lines.insert(lines.begin(), {"Линия класса по точкам всех учеников:",
                                 "Линия класса по точкам всех учеников."});
    return lines;
}

std::string summaryCsv(const Summary& summary, char decimalSeparator)
{
    std::string out = std::string(BYTE_ORDER_MARK) +
                      headingCsv(summaryHeading(summary), decimalSeparator) +
                      JournalTable::csvLine(fieldsOf(SUMMARY_HEADER), decimalSeparator);
    for (const StudentRow& row : summary.rows) {
        std::array<std::string, 10> cells = summaryCells(row, decimalSeparator);
        cells[0] = JournalTable::defused(cells[0]);
        out += JournalTable::csvLine(cells, decimalSeparator);
    }
    out += "\r\n";
    for (const Phrase& line : pooledLine(summary, decimalSeparator))
        out += JournalTable::csvLine(std::vector{line.shown}, decimalSeparator);
    if (const std::optional<Phrase> missing = missingLine(summary))
        out += JournalTable::csvLine(std::vector{JournalTable::defused(missing->shown)},
                                     decimalSeparator);
    return out;
}

} // namespace Text

} // namespace photometer::ClassSummary
