#include "accessibility.h"

#include "controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>

namespace photometer::ui {

namespace {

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
        className == QLatin1String("photometer::ui::PictureWidget") ||
        className == QLatin1String("photometer::ui::LineArtWidget"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (className == QLatin1String("photometer::ui::LineWidget"))
        return new QAccessibleWidget(widget, QAccessible::Separator);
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

void setCommandEnabled(QAction& command, bool enabled)
{
    if (command.isEnabled() == enabled)
        return;
    command.setEnabled(enabled);
    // A command gets its accessible item once a reader has looked into its menu.
    if (QAccessible::queryAccessibleInterface(&command)) {
        QAccessible::State changed;
        changed.disabled = true;
        QAccessibleStateChangeEvent event(&command, changed);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace photometer::ui
