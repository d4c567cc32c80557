#pragma once

// The results journal of a run as a Qt list model: what the list box shows,
// and what the clipboard, the file and the printed protocol take away.

#include "journaltable.h"

#include <QAbstractListModel>

#include <vector>

namespace photometer::ui {

// The numbered lines of the concentration text and the reading as they stood
// when "Добавить" was pressed. Entries are never renumbered: only appended, or
// all cleared, so an entry's number is its place in the journal.
class ExperimentJournal final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ExperimentJournal(QObject* parent);

    // control: the reading of the lesson's control solution, as the program knows.
    void addEntry(const QString& concentrationText, const QString& readingText,
                  bool control = false);
    void clearEntries();

    const std::vector<JournalEntry>& entries() const { return entries_; }
    bool isEmpty() const { return entries_.empty(); }
    QString entryLine(int row) const;
    // The line in words, for a screen reader: a Russian voice reads "No", "C"
    // and "D" as English letters. "опыт 1, концентрация 0,4, показание 72".
    QString spokenLine(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<JournalEntry> entries_;
};

} // namespace photometer::ui
