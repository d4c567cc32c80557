#include "experimentjournal.h"

#include "spokentext.h"

namespace photometer::ui {

ExperimentJournal::ExperimentJournal(QObject* parent)
    : QAbstractListModel(parent)
{
}

void ExperimentJournal::addEntry(const QString& concentrationText, const QString& readingText,
                                 bool control)
{
    const int row = static_cast<int>(entries_.size());
    beginInsertRows({}, row, row);
    entries_.push_back({static_cast<long long>(entries_.size()) + 1,
                        concentrationText.toStdString(), readingText.toStdString(), control});
    endInsertRows();
}

void ExperimentJournal::clearEntries()
{
    beginResetModel();
    entries_.clear();
    entries_.shrink_to_fit();
    endResetModel();
}

QString ExperimentJournal::entryLine(int row) const
{
    return QString::fromStdString(entryText(entries_.at(static_cast<std::size_t>(row))));
}

int ExperimentJournal::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QString ExperimentJournal::spokenLine(int row) const
{
    const JournalEntry& entry = entries_.at(static_cast<std::size_t>(row));
    if (entry.control)
        return QStringLiteral("опыт %1, контрольный раствор, показание %2")
            .arg(entry.number)
            .arg(QString::fromStdString(entry.reading));
    // The text as typed, with a comma or a point (which a comma locale takes too).
    const QString concentration = QString::fromStdString(entry.concentration);
    const char separator = concentration.contains(QLatin1Char('.')) ? '.' : ',';
    return QStringLiteral("опыт %1, концентрация %2, показание %3")
        .arg(entry.number)
        .arg(spokenNumber(concentration, separator), QString::fromStdString(entry.reading));
}

QVariant ExperimentJournal::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return entryLine(index.row());
    if (role == Qt::AccessibleTextRole)
        return spokenLine(index.row());
    return {};
}

} // namespace photometer::ui
