#include "locale/dialogs/FormLocalizer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

#include "locale/Localizer.h"

namespace {
const char* const kLocalizedFlag = "_vxLocalized";

// The window's own German text of a property, remembered before the first change.
QString Original(QObject* object, const char* property, const QString& current)
{
    const QByteArray key = QByteArray("_vxDe_") + property;
    const QVariant stored = object->property(key.constData());
    if (stored.isValid())
        return stored.toString();
    object->setProperty(key.constData(), current);
    return current;
}

QStringList OriginalItems(QObject* object, const QStringList& current)
{
    const QVariant stored = object->property("_vxDe_Items");
    if (stored.isValid())
        return stored.toStringList();
    object->setProperty("_vxDe_Items", current);
    return current;
}

class TFormWalker {
public:
    TFormWalker(QWidget* form) : FForm(form), FSection(QString::fromLatin1(form->metaObject()->className())) {}

    void Run()
    {
        Visit(FForm, FForm->objectName());
        Walk(FForm);
    }

private:
    void Walk(QObject* parent)
    {
        for (QObject* child : parent->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            // Owned windows are localized on their own, with their own class section.
            if (widget && widget->isWindow() && !qobject_cast<QMenu*>(widget))
                continue;
            // So are forms placed inside another window (document windows in the main window).
            if (widget && dynamic_cast<TLocalizerForm*>(widget)) {
                LocalizeWindow(widget);
                continue;
            }
            if (!child->objectName().isEmpty())
                Visit(child, child->objectName());
            Walk(child);
        }
    }

    // One text property: exported, or replaced by the language's text or the original.
    template <class TGet, class TSet>
    void Text(QObject* object, const QString& component, const char* property, TGet get, TSet set)
    {
        const QString current = get();
        TLocalizer& loc = Localizer();
        if (loc.ResWrite()) {
            if (!current.trimmed().isEmpty() && !loc.IsExcluded(FSection, component, QLatin1String(property)))
                loc.WriteExportText(FSection, component + QLatin1Char('.') + QLatin1String(property), current);
            return;
        }
        const QString original = Original(object, property, current);
        QString text;
        if (!loc.FindSectionText(FSection, component + QLatin1Char('.') + QLatin1String(property), text))
            text = original;
        if (text != current)
            set(text);
    }

    template <class TGet, class TSet>
    void Items(QObject* object, const QString& component, TGet get, TSet set)
    {
        const QStringList current = get();
        TLocalizer& loc = Localizer();
        const QString prefix = component + QStringLiteral(".Items");
        if (loc.ResWrite()) {
            if (loc.IsExcluded(FSection, component, QStringLiteral("Items")))
                return;
            for (int i = 0; i < current.size(); ++i)
                if (!current[i].trimmed().isEmpty())
                    loc.WriteExportText(FSection, prefix + QString::number(i), current[i]);
            return;
        }
        QStringList items = OriginalItems(object, current);
        QString text;
        for (int i = 0; loc.FindSectionText(FSection, prefix + QString::number(i), text); ++i) {
            if (i < items.size())
                items[i] = text;
            else
                items << text;
        }
        if (items != current)
            set(items);
    }

    void Visit(QObject* object, const QString& component)
    {
        if (component.isEmpty())
            return;
        if (object == FForm) {
            Text(object, component, "Caption", [&] { return FForm->windowTitle(); },
                 [&](const QString& t) { FForm->setWindowTitle(t); });
            return;
        }
        if (auto* action = qobject_cast<QAction*>(object)) {
            if (action->isSeparator())
                return;
            Text(object, component, "Caption", [&] { return action->text(); }, [&](const QString& t) { action->setText(t); });
            Text(object, component, "Hint",
                 [&] {
                     const QString tip = action->toolTip(), status = action->statusTip();
                     return status.isEmpty() || status == tip ? tip : tip + QLatin1Char('|') + status;
                 },
                 [&](const QString& t) {
                     action->setToolTip(t.section(QLatin1Char('|'), 0, 0));
                     action->setStatusTip(t.contains(QLatin1Char('|')) ? t.section(QLatin1Char('|'), 1) : t);
                 });
            return;
        }
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget)
            return;
        // A tool button of an action shows the action's texts.
        if (auto* tool = qobject_cast<QToolButton*>(widget); tool && tool->defaultAction())
            return;
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            Text(object, component, "Caption", [&] { return menu->title(); }, [&](const QString& t) { menu->setTitle(t); });
            return;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            Text(object, component, "Caption", [&] { return button->text(); }, [&](const QString& t) { button->setText(t); });
        else if (auto* label = qobject_cast<QLabel*>(widget))
            Text(object, component, "Caption", [&] { return label->text(); }, [&](const QString& t) { label->setText(t); });
        else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
            Text(object, component, "Caption", [&] { return box->title(); }, [&](const QString& t) { box->setTitle(t); });
            const auto radios = box->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
            if (!radios.isEmpty())
                Items(object, component,
                      [&] {
                          QStringList l;
                          for (auto* r : radios)
                              l << r->text();
                          return l;
                      },
                      [&](const QStringList& l) {
                          for (int i = 0; i < radios.size() && i < l.size(); ++i)
                              radios[i]->setText(l[i]);
                      });
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            Items(object, component,
                  [&] {
                      QStringList l;
                      for (int i = 0; i < combo->count(); ++i)
                          l << combo->itemText(i);
                      return l;
                  },
                  [&](const QStringList& l) {
                      for (int i = 0; i < l.size(); ++i) {
                          if (i < combo->count())
                              combo->setItemText(i, l[i]);
                          else
                              combo->addItem(l[i]);
                      }
                  });
        } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            Items(object, component,
                  [&] {
                      QStringList l;
                      for (int i = 0; i < list->count(); ++i)
                          l << list->item(i)->text();
                      return l;
                  },
                  [&](const QStringList& l) {
                      for (int i = 0; i < l.size(); ++i) {
                          if (i < list->count())
                              list->item(i)->setText(l[i]);
                          else
                              list->addItem(l[i]);
                      }
                  });
        }
        // A page of a tab widget carries the tab's text as its caption.
        if (auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget()))
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
                const int index = tabs->indexOf(widget);
                if (index >= 0)
                    Text(object, component, "Caption", [&] { return tabs->tabText(index); },
                         [&](const QString& t) { tabs->setTabText(index, t); });
            }
        Text(object, component, "Hint", [&] { return widget->toolTip(); }, [&](const QString& t) { widget->setToolTip(t); });
    }

    QWidget* FForm;
    QString FSection;
};

bool IsLocalizableWindow(QWidget* widget)
{
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && (type == Qt::Window || type == Qt::Dialog) && !qobject_cast<QMenu*>(widget);
}

class TLocalizeFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (IsLocalizableWindow(widget) && !widget->property(kLocalizedFlag).toBool()) {
                widget->setProperty(kLocalizedFlag, true);
                LocalizeWindow(widget);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void LocalizeForm(QWidget* form)
{
    if (!form)
        return;
    TFormWalker(form).Run();
}

void LocalizeWindow(QWidget* window)
{
    auto* form = dynamic_cast<TLocalizerForm*>(window);
    if (form)
        form->BeforeLocalize();
    LocalizeForm(window);
    if (form)
        form->AfterLocalize();
}

void InstallFormLocalizer(QApplication& app)
{
    // Installed twice, every window would be localized twice per switch.
    static const QString kFilterName = QStringLiteral("_vxFormLocalizer");
    if (app.findChild<QObject*>(kFilterName, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new TLocalizeFilter(&app);
    filter->setObjectName(kFilterName);
    app.installEventFilter(filter);
    Localizer().AddLanguageListener([] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (IsLocalizableWindow(widget) && widget->property(kLocalizedFlag).toBool())
                LocalizeWindow(widget);
    });
}
