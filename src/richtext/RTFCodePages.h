#pragma once
// The 8-bit code pages of RTF text. A font's character set chooses the code page its \'hh
// bytes are written in; the document's \ansicpg is the page of the default character set.

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>

class QStringDecoder;

// Character set numbers of the font table (\fcharset).
enum TRTFCharset : int {
    ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, MAC_CHARSET = 77, SHIFTJIS_CHARSET = 128,
    HANGEUL_CHARSET = 129, JOHAB_CHARSET = 130, GB2312_CHARSET = 134, CHINESEBIG5_CHARSET = 136,
    GREEK_CHARSET = 161, TURKISH_CHARSET = 162, VIETNAMESE_CHARSET = 163, HEBREW_CHARSET = 177,
    ARABIC_CHARSET = 178, BALTIC_CHARSET = 186, RUSSIAN_CHARSET = 204, THAI_CHARSET = 222,
    EASTEUROPE_CHARSET = 238, OEM_CHARSET = 255,
};

// A code page number whose bytes are taken one for one as U+0000..U+00FF: what symbol fonts
// hold (their glyphs are addressed by the byte).
constexpr int kSymbolCodePage = 42;

// The code page of a character set; the default character set and unknown ones use the
// document's code page.
int CodePageForCharset(int charset, int documentCodePage);

// Decodes bytes of a code page. Single-byte pages use tables of our own; the double-byte
// pages of East Asian fonts (932, 936, 949, 950) go through Qt's converters. An unknown page
// reads as Windows-1252. A lead byte cut off at the end of the bytes is dropped.
class TRTFDecoder {
public:
    TRTFDecoder();
    ~TRTFDecoder();
    TRTFDecoder(const TRTFDecoder&) = delete;
    TRTFDecoder& operator=(const TRTFDecoder&) = delete;

    QString Decode(const QByteArray& bytes, int codePage);
    static bool IsKnown(int codePage);

private:
    std::map<int, std::unique_ptr<QStringDecoder>> FMultiByte;
};
