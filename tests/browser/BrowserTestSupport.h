#pragma once
// Small picture folders for the browser tests, and waiting on the event loop.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTest>
#include <functional>

// Processes events until pred holds or timeoutMs passed.
inline bool WaitFor(const std::function<bool()>& pred, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!pred()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(5);
    }
    return true;
}

// A picture of w x h in two colours: left half c1, right half c2, so cuts and order show.
inline QImage TwoTone(int w, int h, QRgb c1, QRgb c2)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c1);
    QPainter painter(&image);
    painter.fillRect(w / 2, 0, w - w / 2, h, QColor(c2));
    return image;
}

inline QString SavePicture(const QString& folder, const QString& name, const QImage& image)
{
    const QString path = QDir(folder).filePath(name);
    image.save(path);
    return path;
}

inline QString WriteBytes(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}
