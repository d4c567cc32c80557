#include "teacherwindow.h"

#include "accessibility.h"
#include "controls.h"
#include "namelist.h"
#include "numberwords.h"
#include "protocol.h"
#include "safesave.h"
#include "spokentext.h"
#include "windowtoolkit.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

namespace photometer::ui {

namespace {

namespace layout {
constexpr int clientWidth = 12000;
constexpr int clientHeight = 9600;
constexpr int margin = 120;
constexpr int spacing = 90;
constexpr int boxWidth = 2400;    // the lesson code and the class
constexpr int namesHeight = 1800; // a few names, the rest by scrolling
} // namespace layout

const QString keyTitle = QStringLiteral("Ключ учителя");
const QString summaryTitle = QStringLiteral("Сводка класса");

// The largest file read: a class's list of names or a student's results are
// far smaller; a file this large is not one of them.
constexpr qint64 largestFile = 16 * 1024 * 1024;

QString fromStd(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

template <std::size_t N>
QStringList fromStd(const std::array<std::string_view, N>& texts)
{
    QStringList list;
    for (const std::string_view text : texts)
        list << fromStd(text);
    return list;
}

template <std::size_t N>
QStringList fromStd(const std::array<std::string, N>& texts)
{
    QStringList list;
    for (const std::string& text : texts)
        list << fromStd(text);
    return list;
}

// The file's bytes, or what stopped them from being read.
std::pair<QByteArray, QString> readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("файл не открывается (%1)").arg(file.errorString())};
    if (file.size() > largestFile)
        return {{}, QStringLiteral("файл слишком велик")};
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {{}, QStringLiteral("файл не читается (%1)").arg(file.errorString())};
    return {bytes, {}};
}

} // namespace

// The key or the summary as the table shows them: each row said as one
// sentence as the focus comes to it, each figure in words.
class TeacherTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void show(TeacherTable table, QStringList spokenRows, char separator)
    {
        beginResetModel();
        table_ = std::move(table);
        spokenRows_ = std::move(spokenRows);
        separator_ = separator;
        endResetModel();
    }
    const TeacherTable& table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(table_.columns.size());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= table_.columns.size())
            return {};
        if (role == Qt::DisplayRole)
            return table_.columns[section];
        if (role == Qt::AccessibleTextRole)
            return spokenName(table_.columns[section]).simplified();
        return {};
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const QStringList& row = table_.rows[static_cast<std::size_t>(index.row())];
        const QString cell = index.column() < row.size() ? row[index.column()] : QString();
        if (role == Qt::DisplayRole)
            return cell;
        if (role == Qt::TextAlignmentRole)
            return index.column() == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                       : int(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::AccessibleTextRole) {
            // The row is said as one sentence, with its figures in words.
            // Orca reads a row cell by cell: the other cells are given a word
            // joiner, which a voice says as nothing (an empty text would be
            // read as the cell's figure again).
            if (index.column() == 0 && index.row() < spokenRows_.size())
                return spokenRows_[index.row()];
            return QString(QChar(0x2060));
        }
        return {};
    }

private:
    TeacherTable table_;
    QStringList spokenRows_;
    char separator_ = ',';
};

namespace {

// The table walked row by row: Up and Down go from student to student, each
// said as a sentence; Left and Right stay on the row, which is one unit.
class RowTable final : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

protected:
    // Enter on a row is the table's: passed on, the window's default
    // would put the key in place of the summary being read.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }

    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        if (action == MoveLeft || action == MoveRight)
            return currentIndex();
        return QTableView::moveCursor(action, modifiers);
    }

    void focusInEvent(QFocusEvent* event) override
    {
        QTableView::focusInEvent(event);
        // A screen reader names the table as it takes the focus, not the
        // row the focus stands on: that is said next.
        QMetaObject::invokeMethod(
            this,
            [this] {
                const QModelIndex current = currentIndex();
                if (current.isValid() && hasFocus())
                    announce(*window(),
                             current.siblingAtColumn(0).data(Qt::AccessibleTextRole).toString());
            },
            Qt::QueuedConnection);
    }
};

} // namespace

TeacherWindow::TeacherWindow(PlatformServices& services, QWidget* owner)
    : FixedDialog(owner, keyTitle, toPixels(layout::clientWidth, layout::clientHeight),
                  EscapeCloses::Yes)
    , services_(services)
{
    // Opened first from the command line, before any window installed them.
    installAccessibleControls();
    setBackground(*this, buttonFaceColor());
    auto* column = new QVBoxLayout(this);
    const int margin = twipsToPixels(layout::margin);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(twipsToPixels(layout::spacing));

    const auto caption = [this](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(buddy);
        return label;
    };
    const auto button = [this](const QString& text) {
        auto* pushButton = new QPushButton(text, this);
        pushButton->setAutoDefault(true);
        return pushButton;
    };

    auto* lessonRow = new QHBoxLayout;
    lessonBox_ = new TextBox(QString(), this);
    lessonBox_->setMaxLength(40);
    lessonBox_->setFixedWidth(twipsToPixels(layout::boxWidth));
    lessonBox_->setAccessibleName(QStringLiteral("Код урока"));
    classBox_ = new TextBox(QString(), this);
    classBox_->setMaxLength(40);
    classBox_->setFixedWidth(twipsToPixels(layout::boxWidth));
    classBox_->setAccessibleName(QStringLiteral("Класс"));
    lessonRow->addWidget(caption(QStringLiteral("&Код урока:"), lessonBox_));
    lessonRow->addWidget(lessonBox_);
    lessonRow->addSpacing(twipsToPixels(layout::spacing) * 3);
    lessonRow->addWidget(caption(QStringLiteral("Кл&асс:"), classBox_));
    lessonRow->addWidget(classBox_);
    // The screen may be projected to the class: the word is not shown. A
    // word made up for the teacher, which no one guesses as they would the
    // teacher's own; the key shows it.
    wordBox_ = new TextBox(fromStd(Lesson::madeWord(services.unguessableSeed())), this);
    wordBox_->setMaxLength(40);
    wordBox_->setFixedWidth(twipsToPixels(layout::boxWidth));
    wordBox_->setEchoMode(QLineEdit::Password);
    wordBox_->setAccessibleName(fromStd(ClassSummary::Text::LESSON_WORD));
    lessonRow->addSpacing(twipsToPixels(layout::spacing) * 3);
    lessonRow->addWidget(caption(QStringLiteral("Сл&ово урока:"), wordBox_));
    lessonRow->addWidget(wordBox_);
    lessonRow->addStretch(1);
    column->addLayout(lessonRow);

    namesBox_ = new QPlainTextEdit(this);
    namesBox_->setTabChangesFocus(true);
    namesBox_->setFixedHeight(twipsToPixels(layout::namesHeight));
    namesBox_->setAccessibleName(QStringLiteral("Ученики, по одному в строке"));
    column->addWidget(caption(QStringLiteral("&Ученики, по одному в строке:"), namesBox_));
    auto* namesRow = new QHBoxLayout;
    namesRow->addWidget(namesBox_, 1);
    auto* namesButtons = new QVBoxLayout;
    openNamesButton_ = button(QStringLiteral("Открыть &список..."));
    openNamesButton_->setAccessibleName(QStringLiteral("Открыть список учеников"));
    keyButton_ = button(QStringLiteral("Составить к&люч"));
    namesButtons->addWidget(openNamesButton_);
    namesButtons->addWidget(keyButton_);
    namesButtons->addStretch(1);
    namesRow->addLayout(namesButtons);
    // Enter in a box makes the key, in the names a new line.
    keyButton_->setDefault(true);
    column->addLayout(namesRow);

    model_ = new TeacherTableModel(this);
    table_ = new RowTable(this);
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    // The names take the room the figures leave.
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(false);
    tableCaption_ = caption(keyTitle + QLatin1Char(':'), table_);
    column->addWidget(tableCaption_);
    column->addWidget(table_, 1);

    footingLabel_ = new QLabel(this);
    footingLabel_->setTextFormat(Qt::PlainText);
    footingLabel_->setWordWrap(true);
    footingLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    footingLabel_->hide();
    column->addWidget(footingLabel_);

    auto* buttons = new QHBoxLayout;
    openResultsButton_ = button(QStringLiteral("Открыть &результаты..."));
    openResultsButton_->setAccessibleName(QStringLiteral("Открыть результаты учеников"));
    openFolderButton_ = button(QStringLiteral("Открыть &папку..."));
    openFolderButton_->setAccessibleName(QStringLiteral("Открыть папку с результатами"));
    printButton_ = button(QStringLiteral("Пе&чать..."));
    printButton_->setAccessibleName(QStringLiteral("Печать"));
    saveButton_ = button(QStringLiteral("Со&хранить CSV..."));
    saveButton_->setAccessibleName(QStringLiteral("Сохранить таблицу"));
    closeButton_ = button(QStringLiteral("&Закрыть"));
    buttons->addWidget(openResultsButton_);
    buttons->addWidget(openFolderButton_);
    buttons->addStretch(1);
    buttons->addWidget(printButton_);
    buttons->addWidget(saveButton_);
    buttons->addWidget(closeButton_);
    column->addLayout(buttons);
    printButton_->setEnabled(false);
    saveButton_->setEnabled(false);

    connect(openNamesButton_, &QPushButton::clicked, this, &TeacherWindow::openNameList);
    connect(keyButton_, &QPushButton::clicked, this, &TeacherWindow::makeKey);
    connect(openResultsButton_, &QPushButton::clicked, this,
            [this] { openResults(PlatformServices::OpenKind::Results); });
    connect(openFolderButton_, &QPushButton::clicked, this,
            [this] { openResults(PlatformServices::OpenKind::ResultsFolder); });
    connect(printButton_, &QPushButton::clicked, this, &TeacherWindow::print);
    connect(saveButton_, &QPushButton::clicked, this, &TeacherWindow::save);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);

    setTabOrder(lessonBox_, classBox_);
    setTabOrder(classBox_, wordBox_);
    setTabOrder(wordBox_, namesBox_);
    setTabOrder(namesBox_, openNamesButton_);
    setTabOrder(openNamesButton_, keyButton_);
    setTabOrder(keyButton_, table_);
    setTabOrder(table_, openResultsButton_);
    setTabOrder(openResultsButton_, openFolderButton_);
    setTabOrder(openFolderButton_, printButton_);
    setTabOrder(printButton_, saveButton_);
    setTabOrder(saveButton_, closeButton_);
    lessonBox_->setFocus();
}

TeacherWindow::~TeacherWindow() = default;

const TeacherTable& TeacherWindow::shown() const
{
    return model_->table();
}

void TeacherWindow::openNameList()
{
    const QStringList chosen =
        services_.chooseOpenFiles(this, PlatformServices::OpenKind::NameList);
    if (chosen.isEmpty())
        return;
    const QString& path = chosen.constFirst();
    const auto [bytes, failure] = readWhole(path);
    if (!failure.isEmpty()) {
        const Message said = filledIn(QStringLiteral("Список не прочитан из файла %1"),
                                      quoted(QFileInfo(path).fileName(), spokenFileName(path))) +
                             Message{QStringLiteral(": %1.").arg(failure),
                                     QStringLiteral(". %1.").arg(spokenForeignText(failure))};
        services_.showCriticalMessage(this, errorTitle(), said.shown, said.spoken);
        return;
    }
    const QString text = decodedNameFile(bytes);
    namesBox_->setPlainText(text);
    const auto count = static_cast<long long>(ClassSummary::namesOfList(text.toStdString()).size());
    announce(*this,
             QStringLiteral("Список прочитан, %1 %2")
                 .arg(count)
                 .arg(fromStd(NumberWords::countForm(count, "ученик", "ученика", "учеников"))));
}

bool TeacherWindow::lessonWordGiven()
{
    if (Lesson::isLessonWord(wordBox_->text().toStdString()))
        return true;
    const auto least = static_cast<long long>(Lesson::LESSON_WORD_LEAST);
    services_.showCriticalMessage(
        this, errorTitle(),
        QStringLiteral("Введите слово урока, не короче %1 знаков. Его не пишут на доске: по нему "
                       "составлены варианты учеников, и оно же нужно для сводки класса.")
            .arg(least),
        QStringLiteral("Введите слово урока, не короче %1 знаков. Его не пишут на доске. По нему "
                       "составлены варианты учеников, и оно же нужно для сводки класса.")
            .arg(fromStd(NumberWords::genitive(least))));
    wordBox_->setFocus();
    return false;
}

void TeacherWindow::makeKey()
{
    const QString lesson = lessonBox_->text().simplified();
    const QString className = classBox_->text().simplified();
    if (lesson.isEmpty()) {
        services_.showCriticalMessage(this, errorTitle(), QStringLiteral("Введите код урока."));
        lessonBox_->setFocus();
        return;
    }
    if (!lessonWordGiven())
        return;
    const QString word = wordBox_->text().simplified();
    // Each name as the student dialog cleans it: a pasted tab or a run of
    // blanks would go on the card.
    std::vector<std::string> names;
    for (const std::string& name :
         ClassSummary::namesOfList(namesBox_->toPlainText().toStdString()))
        names.push_back(QString::fromStdString(name).simplified().toStdString());
    if (names.empty()) {
        services_.showCriticalMessage(
            this, errorTitle(), QStringLiteral("Введите имена учеников, по одному в строке."));
        namesBox_->setFocus();
        return;
    }
    keyLesson_ = {lesson.toStdString(), className.toStdString(), {}};
    keyWord_ = word.toStdString();
    keyRows_ = ClassSummary::keyRows(keyWord_, keyLesson_.lessonCode, keyLesson_.className, names);
    summary_.reset();

    const char separator = services_.decimalSeparator();
    TeacherTable table;
    table.title = keyTitle;
    // The key is the teacher's own sheet: the word on it, never on the cards.
    const QString wordLine = fromStd(ClassSummary::Text::LESSON_WORD) + QStringLiteral(": ") + word;
    table.heading = {wordLine, QStringLiteral("Код урока: ") + lesson,
                     QStringLiteral("Класс: ") + className};
    table.columns = fromStd(ClassSummary::Text::KEY_HEADER);
    QStringList spoken;
    QStringList repeated;
    for (const ClassSummary::KeyRow& row : keyRows_) {
        table.rows.push_back(fromStd(ClassSummary::Text::keyCells(row, separator)));
        spoken << fromStd(ClassSummary::Text::keyRow(row, separator).spoken);
        table.cards.push_back({fromStd(row.name), className, lesson, fromStd(row.variant)});
        if (row.repeated && !repeated.contains(fromStd(row.name)))
            repeated << fromStd(row.name);
    }
    if (!repeated.isEmpty())
        table.footing << QStringLiteral("Один вариант на несколько строк: %1. Различите имена, "
                                        "например отчеством.")
                             .arg(repeated.join(QStringLiteral(", ")));
    const auto count = static_cast<long long>(keyRows_.size());
    // The word, shown as dots in its box, under the table (which shows every
    // C anyway) for the teacher to read, and heard letter by letter.
    showTable(std::move(table), spoken,
              QStringLiteral("Ключ составлен, %1 %2. %3 %4, по буквам %5.")
                  .arg(count)
                  .arg(fromStd(NumberWords::countForm(count, "ученик", "ученика", "учеников")),
                       fromStd(ClassSummary::Text::LESSON_WORD), word,
                       word.split(QString()).join(QLatin1Char(' ')).simplified()),
              {wordLine});
}

QStringList TeacherWindow::resultFiles(const QStringList& chosen)
{
    QStringList files;
    for (const QString& path : chosen) {
        if (!QFileInfo(path).isDir()) {
            files << path;
            continue;
        }
        const QDir folder(path);
        for (const QString& name :
             folder.entryList({QStringLiteral("*.csv"), QStringLiteral("*.CSV")},
                              QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase))
            files << folder.filePath(name);
    }
    files.removeDuplicates();
    return files;
}

void TeacherWindow::openResults(PlatformServices::OpenKind kind)
{
    // The variants are checked with the word the key was made with.
    if (!lessonWordGiven())
        return;
    const std::string word = wordBox_->text().simplified().toStdString();
    const QStringList chosen = services_.chooseOpenFiles(this, kind);
    if (chosen.isEmpty())
        return;
    const QStringList files = resultFiles(chosen);
    if (files.isEmpty()) {
        const Message said =
            filledIn(QStringLiteral("В папке %1 нет файлов CSV."),
                     quoted(QDir::toNativeSeparators(chosen.constFirst()),
                            spokenName(QFileInfo(chosen.constFirst()).fileName())));
        services_.showCriticalMessage(this, errorTitle(), said.shown, said.spoken);
        return;
    }
    std::vector<ClassSummary::StudentResults> results;
    QStringList refused;
    QStringList refusedSaid;
    qsizetype wrongVariants = 0;
    for (const QString& path : files) {
        const auto [bytes, failure] = readWhole(path);
        QString why = failure;
        if (why.isEmpty()) {
            ClassSummary::ReadOutcome outcome = ClassSummary::readResults(
                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), word);
            if (outcome.results)
                results.push_back(std::move(*outcome.results));
            else
                why = fromStd(outcome.error);
            wrongVariants += outcome.wrongVariant;
        }
        if (!why.isEmpty()) {
            refused << QStringLiteral("«%1»: %2").arg(QFileInfo(path).fileName(), why);
            refusedSaid << QStringLiteral("%1. %2").arg(spokenFileName(path),
                                                        spokenForeignText(why));
        }
    }
    if (!results.empty()) {
        summary_ = ClassSummary::summarise(
            results, ClassSummary::namesOfList(namesBox_->toPlainText().toStdString()));
        keyRows_.clear();
        const char separator = services_.decimalSeparator();
        TeacherTable table;
        table.title = summaryTitle;
        for (const auto& [label, value] : ClassSummary::Text::summaryHeading(*summary_))
            table.heading << fromStd(label) + QStringLiteral(": ") + fromStd(value);
        table.columns = fromStd(ClassSummary::Text::SUMMARY_HEADER);
        QStringList spoken;
        for (const ClassSummary::StudentRow& row : summary_->rows) {
            table.rows.push_back(fromStd(ClassSummary::Text::summaryCells(row, separator)));
            spoken << fromStd(ClassSummary::Text::summaryRow(row, separator).spoken);
        }
        QStringList saidFooting;
        for (const CalibrationText::Phrase& line :
             ClassSummary::Text::pooledLine(*summary_, separator)) {
            table.footing << fromStd(line.shown);
            saidFooting << fromStd(line.spoken);
        }
        if (const auto missing = ClassSummary::Text::missingLine(*summary_)) {
            table.footing << fromStd(missing->shown);
            saidFooting << fromStd(missing->spoken);
        }
        const auto count = static_cast<long long>(results.size());
        showTable(std::move(table), spoken,
                  QStringLiteral("Сводка класса, %1 %2. %3")
                      .arg(count)
                      .arg(fromStd(NumberWords::countForm(count, "ученик", "ученика", "учеников")),
                           saidFooting.join(QLatin1Char(' '))));
    }
    if (!refused.isEmpty()) {
        const QString opening = refused.size() == 1
                                    ? QStringLiteral("Файл не прочитан, в сводку не вошёл")
                                    : QStringLiteral("Файлы не прочитаны, в сводку не вошли");
        // No file matches the word: the word, as a rule, not the class.
        const bool allWrongVariants = wrongVariants == files.size();
        const Message mistyped =
            allWrongVariants ? Message{QStringLiteral("\nНи один вариант не соответствует слову "
                                                      "урока: возможно, слово введено с ошибкой."),
                                       QStringLiteral(" Ни один вариант не соответствует слову "
                                                      "урока. Возможно, слово введено с ошибкой.")}
                             : Message{};
        services_.showCriticalMessage(
            this, errorTitle(),
            opening + QStringLiteral(":\n") + refused.join(QLatin1Char('\n')) + mistyped.shown,
            opening + QStringLiteral(". ") + refusedSaid.join(QLatin1Char(' ')) +
                mistyped.spoken);
    }
}

void TeacherWindow::showTable(TeacherTable table, const QStringList& spokenRows,
                              const QString& said, const QStringList& footingOnScreen)
{
    tableCaption_->setText(table.title + QLatin1Char(':'));
    table_->setAccessibleName(table.title);
    const QStringList footing = footingOnScreen + table.footing;
    footingLabel_->setText(footing.join(QLatin1Char('\n')));
    footingLabel_->setVisible(!footing.isEmpty());
    model_->show(std::move(table), spokenRows, services_.decimalSeparator());
    if (model_->columnCount() > 0)
        table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    printButton_->setEnabled(true);
    saveButton_->setEnabled(true);
    announce(*this, said);
}

void TeacherWindow::print()
{
    const TeacherTable& table = shown();
    if (table.rows.empty())
        return;
    const PlatformServices::PrinterChoice choice = services_.choosePrinter(
        this, {table.title, teacherPageLayout(table),
               summary_ ? QStringLiteral("Печать сводки") : QStringLiteral("Печать ключа")});
    if (const QString fault = printModuleFault(choice.outcome, summary_ ? QStringLiteral("Сводку")
                                                                        : QStringLiteral("Ключ"));
        !fault.isEmpty())
        services_.showCriticalMessage(this, errorTitle(), fault);
    if (!choice.printer)
        return;
    Printer& printer = *choice.printer;
    const Message failure = printTeacherPages(table, printer.device(), printer.pdfFileName());
    if (!failure.isEmpty()) {
        services_.showCriticalMessage(this, errorTitle(), failure.shown, failure.spoken);
        return;
    }
    if (!printer.pdfFileName().isEmpty())
        announceWhenBack(*this, spokenSavedTo(QStringLiteral("Сохранено"), printer.pdfFileName()));
    else
        announceWhenBack(*this, QStringLiteral("Отправлено на печать, принтер %1")
                                    .arg(spokenName(printer.printerName())));
}

void TeacherWindow::save()
{
    if (shown().rows.empty())
        return;
    const bool key = !summary_;
    const QString path = services_.chooseSaveFile(
        this, suggestedSavePath(shown().title + QStringLiteral(".csv"), saveFolder_),
        key ? PlatformServices::SaveKind::Key : PlatformServices::SaveKind::Summary);
    if (path.isEmpty())
        return;
    saveFolder_ = QFileInfo(path).absolutePath();
    const char separator = services_.decimalSeparator();
    const std::string csv = key ? ClassSummary::Text::keyCsv(keyRows_, keyWord_,
                                                             keyLesson_.lessonCode,
                                                             keyLesson_.className, separator)
                                : ClassSummary::Text::summaryCsv(*summary_, separator);
    const Message failure = saveFile(path, csv, QStringLiteral("Таблица не сохранена в файл %1."));
    if (!failure.isEmpty()) {
        services_.showCriticalMessage(this, errorTitle(), failure.shown, failure.spoken);
        return;
    }
    announceWhenBack(*this, spokenSavedTo(QStringLiteral("Сохранено"), path));
}

} // namespace photometer::ui

#include "teacherwindow.moc"
