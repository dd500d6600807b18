#include "settings/dialogs/FormPlacement.h"

#include <algorithm>
#include <climits>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "settings/FormBounds.h"
#include "settings/KtRegIniFile.h"

namespace {

int StoredState(Qt::WindowStates states)
{
    if (states & Qt::WindowMinimized)
        return wsMinimized;
    if (states & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return wsMaximized;
    return wsNormal;
}

int Mid(int pos, int size)
{
    const qint64 m = qint64(pos) + size / 2;
    return int(std::clamp<qint64>(m, INT_MIN, INT_MAX));
}

// The screen the bounds' centre lies on, else the window's own.
QScreen* ScreenFor(QWidget* form, const TFormBounds& b)
{
    if (QScreen* s = QGuiApplication::screenAt(QPoint(Mid(b.Left, b.Width), Mid(b.Top, b.Height))))
        return s;
    if (QScreen* s = form->screen())
        return s;
    return QGuiApplication::primaryScreen();
}

} // namespace

void SaveFormPlacement(QWidget* form, const QString& section)
{
    SaveFormPlacement(form, section, Settings());
}

void SaveFormPlacement(QWidget* form, const QString& section, TKtRegIniFile& store)
{
    if (!form)
        return;
    const int state = StoredState(form->windowState());
    store.WriteInteger(section, QStringLiteral("WindowState"), state);
    if (state == wsMaximized)
        return;
    const QRect g = form->geometry();
    store.WriteInteger(section, QStringLiteral("Left"), g.left());
    store.WriteInteger(section, QStringLiteral("Top"), g.top());
    store.WriteInteger(section, QStringLiteral("Width"), g.width());
    store.WriteInteger(section, QStringLiteral("Height"), g.height());
}

void RestoreFormPlacement(QWidget* form, const QString& section)
{
    RestoreFormPlacement(form, section, Settings());
}

void RestoreFormPlacement(QWidget* form, const QString& section, TKtRegIniFile& store)
{
    if (!form)
        return;
    constexpr Qt::WindowStates kNotNormal = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    const Qt::WindowStates current = form->windowState();
    const Qt::WindowStates rest = current & ~kNotNormal;
    switch (store.ReadInteger(section, QStringLiteral("WindowState"), StoredState(current))) {
    case wsNormal:
        form->setWindowState(rest);
        break;
    case wsMinimized:
        form->setWindowState(rest | Qt::WindowMinimized);
        break;
    case wsMaximized:
        form->setWindowState(rest | Qt::WindowMaximized);
        break;
    default:
        break; // an unknown state keeps the current one
    }
    if (form->windowState() & kNotNormal)
        return;

    const QRect g = form->geometry();
    const TFormBounds stored{store.ReadInteger(section, QStringLiteral("Left"), g.left()),
                             store.ReadInteger(section, QStringLiteral("Top"), g.top()),
                             store.ReadInteger(section, QStringLiteral("Width"), g.width()),
                             store.ReadInteger(section, QStringLiteral("Height"), g.height())};
    TFormBounds b = stored;
    if (QScreen* screen = ScreenFor(form, stored)) {
        const QRect a = screen->availableGeometry();
        b = ClampFormBounds(stored, TRect{a.left(), a.top(), a.left() + a.width(), a.top() + a.height()});
    }
    form->setGeometry(b.Left, b.Top, b.Width, b.Height);
}
