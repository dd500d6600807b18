// A whole label file from arbitrary bytes: header, database block, sheet, designs and every
// figure record, then the document written out and read back, which must give the same bytes.

#include <QFile>
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "document/Etifiler.h"
#include "document/TEtikett.h"
#include "document/TLabelDocument.h"
#include "platform/Errors.h"
#include "platform/UiServices.h"
#include "QuietUi.h"

namespace {

// The whole reader; false when the file is refused.
bool Load(const QByteArray& bytes, TLabelDocument& doc)
{
    TMemoryStream stream(bytes);
    TEtikettFiler filer(&doc);
    filer.FStream = &stream;
    try {
        filer.ReadHeader();
        return filer.ReadDocument();
    } catch (const ELocalizedError&) {
    } catch (const EReadError&) {
    }
    return false;
}

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// The part of a saved file after the header and the sheet record.
QByteArray DesignBytes(const QByteArray& file, TLabelDocument& doc)
{
    TMemoryStream stream;
    TEtikettFiler filer;
    filer.FStream = &stream;
    filer.WriteHeader();
    doc.Sheet().WriteToFiler(filer);
    return file.mid(stream.Size());
}
} // namespace

// Fontconfig and Qt's font caches read as leaks that are none.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Figures measure text and draw into bitmaps.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(Quiet);
    static QGuiApplication app(*argc, *argv);
    static TQuietUi ui;
    SetUiServices(&ui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TLabelDocument doc;
    if (!Load(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), doc))
        return 0;
    // What was taken in must be written out in a form that reads back the same: the designs
    // at once; the sheet may settle once (an old record's article can hold the text that
    // now separates its suffix pairs).
    const QByteArray saved = TEtikettFiler(&doc).DocumentBytes();
    TLabelDocument again;
    const bool loaded = Load(saved, again);
    const QByteArray resaved = loaded ? TEtikettFiler(&again).DocumentBytes() : QByteArray();
    TLabelDocument third;
    const bool stable = loaded && Load(resaved, third) && TEtikettFiler(&third).DocumentBytes() == resaved;
    if (!stable || DesignBytes(saved, doc) != DesignBytes(resaved, again)) {
        if (const QByteArray dump = qgetenv("VORNIX_FUZZ_DUMP"); !dump.isEmpty()) {
            QFile a(QString::fromLocal8Bit(dump) + ".saved"), b(QString::fromLocal8Bit(dump) + ".resaved");
            if (a.open(QIODevice::WriteOnly) && b.open(QIODevice::WriteOnly)) {
                a.write(saved);
                b.write(resaved);
            }
        }
        std::abort();
    }
    return 0;
}
