#pragma once
// Bytes of the older file generation, which this program reads but never writes.

#include <QByteArray>

#include "platform/MemoryStream.h"

// An old-generation record: no marker, short integers and strings, no paper.
inline QByteArray OldRecord(const QByteArray& article, int columns = 2, int rows = 1)
{
    TMemoryStream stream;
    auto str = [&](const QByteArray& s) {
        stream.WriteBuffer("\x06", 1);
        const char n = char(s.size());
        stream.WriteBuffer(&n, 1);
        stream.WriteBuffer(s.constData(), s.size());
    };
    auto single = [&](float v) {
        stream.WriteBuffer("\x04", 1);
        stream.WriteBuffer(&v, 4);
    };
    auto integer = [&](qint16 v) {
        stream.WriteBuffer("\x02", 1);
        stream.WriteBuffer(&v, 2);
    };
    str("CD Etiketten");
    str(article);
    for (float v : {117.f, 117.f, 10.f, 20.f, 5.f, 6.f})
        single(v);
    integer(qint16(columns));
    integer(qint16(rows));
    integer(0);
    stream.WriteBuffer("\x00\x01", 2);
    return stream.Data();
}

// Header of an old-generation file: its magic and the version Double.
inline QByteArray OldHeader()
{
    return QByteArray("KELM_0196") + QByteArray("\x05\0\0\0\0\0\0\0\x40", 9);
}
