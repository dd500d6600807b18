#pragma once
// Drives modal dialogs from a test: the script runs on the next modal dialog of the type
// once it is up, from the dialog's own event loop.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Polls for a visible modal dialog of type T other than `except`; gives up (and fails) after
// half a minute. The script must close the dialog, or the test would wait forever.
template <class T>
void WhenModalShows(std::function<void(T&)> script, QWidget* except = nullptr)
{
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, script, except] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || dialog == except || !dialog->isVisible()) {
            if (clock->elapsed() < 30000)
                return;
            ADD_FAILURE() << "no modal dialog of the expected type came up";
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                other->reject();
        } else {
            script(*dialog);
        }
        timer->stop();
        timer->deleteLater();
        delete clock;
    });
    timer->start();
}

// The same for any dialog other than owner, handed over as a pointer.
inline void WhenModalShows(QWidget* owner, std::function<void(QDialog*)> act)
{
    WhenModalShows<QDialog>([act](QDialog& dialog) { act(&dialog); }, owner);
}
