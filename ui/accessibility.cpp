#include "accessibility.h"

#include "controls.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <unordered_map>

namespace photometer::ui {

namespace {

class ListBoxItemAccessible final : public QAccessibleInterface {
public:
    ListBoxItemAccessible(ListBox* list, int row)
        : list_(list)
        , row_(row)
    {
    }

    bool isValid() const override { return !list_.isNull() && row_ < list_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(list_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? list_->item(row_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect row = list_->rowRect(row_);
        return {list_->viewport()->mapToGlobal(row.topLeft()), row.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        if (!isValid()) {
            state.invisible = true;
            return state;
        }
        state.selected = list_->currentRow() == row_;
        const int first = list_->firstVisibleRow();
        state.invisible = row_ < first || row_ >= first + list_->visibleRows();
        return state;
    }
    int row() const { return row_; }

private:
    QPointer<ListBox> list_;
    int row_;
};

class ListBoxAccessible final : public QAccessibleWidget {
public:
    explicit ListBoxAccessible(ListBox* list)
        : QAccessibleWidget(list, QAccessible::List)
    {
    }
    ~ListBoxAccessible() override
    {
        for (const auto& [row, id] : rows_)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return list()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= list()->count())
            return nullptr;
        // Lines get an interface only when asked for: a journal may be long.
        auto found = rows_.find(index);
        if (found == rows_.end()) {
            auto* item = new ListBoxItemAccessible(list(), index);
            found = rows_.emplace(index, QAccessible::registerAccessibleInterface(item)).first;
        }
        return QAccessible::accessibleInterface(found->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || child->role() != QAccessible::ListItem || child->parent() != this)
            return -1;
        return static_cast<const ListBoxItemAccessible*>(child)->row();
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint local = list()->viewport()->mapFromGlobal(QPoint(x, y));
        const int row = list()->rowAt(local.y());
        return row >= 0 ? child(row) : nullptr;
    }

private:
    ListBox* list() const { return static_cast<ListBox*>(widget()); }
    mutable std::unordered_map<int, QAccessible::Id> rows_;
};

// The about window's OK: a label that acts as a button, pressed by its action.
class ClickableLabelAccessible final : public QAccessibleWidget {
public:
    explicit ClickableLabelAccessible(ClickableLabel* label)
        : QAccessibleWidget(label, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked()"));
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<ClickableLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            emit static_cast<ClickableLabel*>(widget())->clicked();
    }
};

QAccessibleInterface* accessibleControl(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("photometer::ui::ShapeWidget") ||
        className == QLatin1String("photometer::ui::PictureWidget"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (className == QLatin1String("photometer::ui::LineWidget"))
        return new QAccessibleWidget(widget, QAccessible::Separator);
    if (className == QLatin1String("photometer::ui::ListBox"))
        return new ListBoxAccessible(static_cast<ListBox*>(widget));
    if (className == QLatin1String("photometer::ui::ClickableLabel"))
        return new ClickableLabelAccessible(static_cast<ClickableLabel*>(widget));
    return nullptr;
}

} // namespace

void installAccessibleControls()
{
    static const bool installed = (QAccessible::installFactory(accessibleControl), true);
    (void)installed;
}

} // namespace photometer::ui
