#pragma once

#include "calibrationtext.h"

#include <QAbstractTableModel>

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace photometer::ui {

// The table of points: each readable entry with its difference from the line,
// a check for whether the fit takes it, and a screen reader's sentence per row.
// It shares the points and the fit it reads with the graph window, so that it
// can outlive the window's own members as the window's children are deleted.
class PointsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Concentration, Reading, LineReading, Residual, Remark, Columns };

    PointsModel(QObject* parent, std::shared_ptr<const CalibrationData> data,
                std::shared_ptr<const CalibrationFit> fit, char separator);

    // After each fit, with the points kept on purpose: the rows stay, their figures change.
    void refresh(const std::set<long long>& keptOnPurpose);

    const CalibrationPoint& point(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    bool isFitted(int row) const { return fitIndex(row) != notFitted; }
    // The row's distance from the line; none without a line.
    std::optional<double> residual(int row) const;
    bool outlier(int row) const;
    bool kept(int row) const { return keptOnPurpose_.contains(point(row).number); }
    QString cell(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The check of the first column asks for the row's point to be taken or left out.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    void toggleRequested(int row);

private:
    static constexpr std::size_t notFitted = std::numeric_limits<std::size_t>::max();
    std::size_t fitIndex(int row) const { return fitIndex_[static_cast<std::size_t>(row)]; }
    double residualOf(int row) const;
    QString spokenRemark(int row) const;
    QString spokenCell(int row, int column) const;

    const std::shared_ptr<const CalibrationData> data_;
    const std::shared_ptr<const CalibrationFit> fit_;
    const char separator_;
    std::set<long long> keptOnPurpose_;
    std::vector<CalibrationPoint> rows_;
    bool filled_ = false;
    std::vector<std::size_t> fitIndex_; // per row: its index in the fit, or notFitted
};

} // namespace photometer::ui
