#include "pointsmodel.h"

#include "numbertext.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace photometer::ui {

PointsModel::PointsModel(QObject* parent, std::shared_ptr<const CalibrationData> data,
                         std::shared_ptr<const CalibrationFit> fit, char separator)
    : QAbstractTableModel(parent)
    , data_(std::move(data))
    , fit_(std::move(fit))
    , separator_(separator)
{
}

void PointsModel::refresh(const std::set<long long>& keptOnPurpose)
{
    keptOnPurpose_ = keptOnPurpose;
    const CalibrationData& data = *data_;
    if (!filled_) {
        beginResetModel();
        rows_ = data.points;
        rows_.insert(rows_.end(), data.leftOutByHand.begin(), data.leftOutByHand.end());
        std::ranges::sort(rows_, {}, &CalibrationPoint::number);
        filled_ = true;
        endResetModel();
    }
    fitIndex_.assign(rows_.size(), notFitted);
    // The fit's points come in the journal's order, nearly always the
    // numbers' own: a walk along the rows, searched only where it is not.
    std::size_t row = 0;
    for (std::size_t i = 0; i < data.points.size(); ++i) {
        const long long number = data.points[i].number;
        if (row == rows_.size() || rows_[row].number > number)
            row = static_cast<std::size_t>(
                std::ranges::lower_bound(rows_, number, {}, &CalibrationPoint::number) -
                rows_.begin());
        while (row < rows_.size() && rows_[row].number < number)
            ++row;
        if (row < rows_.size() && rows_[row].number == number)
            fitIndex_[row++] = i;
    }
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, Columns - 1));
}

std::optional<double> PointsModel::residual(int row) const
{
    return fit_->hasLine() ? std::optional(residualOf(row)) : std::nullopt;
}

int PointsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PointsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant PointsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    using namespace CalibrationText::PointFigure;
    static constexpr std::array<CalibrationText::FigureName, Columns> names{
        NUMBER, CONCENTRATION, READING, LINE_READING, RESIDUAL, REMARK};
    const CalibrationText::FigureName& name = names[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(name.shown);
    if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole)
        return QString::fromUtf8(name.spoken);
    return {};
}

Qt::ItemFlags PointsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == Number)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant PointsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    if (role == Qt::CheckStateRole && index.column() == Number)
        return isFitted(row) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::DisplayRole)
        return cell(row, index.column());
    if (role == Qt::TextAlignmentRole)
        return index.column() == Remark ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                        : int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::AccessibleTextRole)
        // Orca reads a row cell by cell: a sentence of the whole row in
        // its first cell had every figure said twice.
        return index.column() == Number ? QStringLiteral("Точка %1").arg(point(row).number)
                                        : spokenCell(row, index.column());
    return {};
}

bool PointsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != Number)
        return false;
    const bool take = value.toInt() == Qt::Checked;
    if (take != isFitted(index.row()))
        emit toggleRequested(index.row());
    return true;
}

QString PointsModel::cell(int row, int column) const
{
    const CalibrationPoint& at = point(row);
    const auto text = [](const std::string& s) { return QString::fromStdString(s); };
    const CalibrationFit& fit = *fit_;
    const bool line = fit.hasLine();
    switch (column) {
    case Number:
        return QString::number(at.number);
    case Concentration:
        return text(CalibrationText::concentration(at.concentration, separator_));
    case Reading:
        return text(NumberText::formatDecimal(at.reading, separator_));
    case LineReading:
        return line ? text(CalibrationText::lineReading(fit, at.concentration, separator_))
                    : QString();
    case Residual:
        return line ? text(CalibrationText::residual(fit, residualOf(row), separator_))
                    : QString();
    case Remark:
        if (!isFitted(row))
            return QStringLiteral("исключена");
        if (!outlier(row))
            return QString();
        return kept(row) ? QStringLiteral("промах? оставлена") : QStringLiteral("промах?");
    default:
        return {};
    }
}

bool PointsModel::outlier(int row) const
{
    const std::size_t fitted = fitIndex(row);
    return fitted < fit_->possibleOutliers.size() && fit_->possibleOutliers[fitted];
}

double PointsModel::residualOf(int row) const
{
    const CalibrationPoint& at = point(row);
    const CalibrationFit& fit = *fit_;
    if (const std::size_t fitted = fitIndex(row); fitted < fit.residuals.size())
        return fit.residuals[fitted];
    return at.reading - fit.lineAt(at.concentration);
}

QString PointsModel::spokenRemark(int row) const
{
    if (!isFitted(row))
        return QStringLiteral("исключена");
    if (!outlier(row))
        return QString();
    return kept(row) ? QStringLiteral("возможный промах, оставлена нарочно")
                     : QStringLiteral("возможный промах");
}

QString PointsModel::spokenCell(int row, int column) const
{
    const QString value = column == Remark ? spokenRemark(row) : cell(row, column);
    return headerData(column, Qt::Horizontal, Qt::AccessibleTextRole).toString() +
           (value.isEmpty()
                ? QStringLiteral(", пусто")
                : QLatin1Char(' ') + QString::fromStdString(CalibrationText::spokenNumber(
                                         value.toStdString(), separator_)));
}

} // namespace photometer::ui
