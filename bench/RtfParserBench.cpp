// Reading a 1 MB RTF text: the tokenizer alone, the token builder without measuring, and the
// whole SetRTF with measuring at 720 dpi.

#include <benchmark/benchmark.h>

#include <QByteArray>

#include "richtext/RTFBasicDrawer.h"
#include "richtext/RTFParser.h"

namespace {
// About 1 MB in the mix a word processor writes: formatting runs, hex and Unicode escapes,
// hyphenated words, fields, paragraphs with alignment, and a skipped picture.
const QByteArray& LargeRtf()
{
    static const QByteArray rtf = [] {
        QByteArray s = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Liberation Sans;}"
                       "{\\f1\\froman\\fcharset204{\\*\\panose 02020603050405020304}Liberation Serif;}"
                       "{\\f2\\fmodern\\fcharset238 Liberation Mono;}}"
                       "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;\\red0\\green0\\blue255;}"
                       "{\\*\\generator Bench 1.0;}{\\info{\\title Large}{\\author Bench}}\\uc1\n";
        static const char* const words[] = {"Etikett", "Versand-Adresse", "Stra\\'dfe", "Nummer", "label",
                                            "CD-Inlay", "\\u8364?", "Gr\\'fc\\'dfe", "\\ldblquote Text\\rdblquote"};
        int n = 0;
        while (s.size() < 1024 * 1024) {
            s += "\\pard";
            s += (n % 4 == 0) ? "\\qc" : (n % 4 == 1) ? "\\qr" : (n % 4 == 2) ? "\\qj" : "\\ql";
            s += "\\f" + QByteArray::number(n % 3) + "\\fs" + QByteArray::number(16 + 2 * (n % 10)) + " ";
            for (int w = 0; w < 40; ++w) {
                if (w % 7 == 3)
                    s += "{\\b\\cf" + QByteArray::number(w % 4) + " ";
                s += words[(n + w) % 9];
                if (w % 7 == 3)
                    s += "}";
                s += w % 11 == 5 ? "\\tab " : " ";
            }
            if (n % 5 == 0)
                s += "{\\field{\\*\\fldinst Kundennummer}{\\fldrslt 4711}} ";
            if (n % 50 == 0)
                s += "{\\pict\\wmetafile8\\picw100\\pich100 " + QByteArray(2000, 'a') + "}";
            s += "\\f1 \\'cf\\'f0\\'e8\\'ec\\'e5\\'f0\\par\n";
            ++n;
        }
        s += "}";
        return s;
    }();
    return rtf;
}

class TTokensOnly : public TRTFBasicDrawer {
public:
    void Measure(int) override {}
};

void BM_RtfTokenizer(benchmark::State& state)
{
    const QByteArray& rtf = LargeRtf();
    for (auto _ : state) {
        std::size_t texts = 0, words = 0;
        TRTFParser parser;
        parser.OnText = [&](TRTFParser&, const QString& t) { texts += std::size_t(t.size()); };
        parser.OnControlWord = [&](TRTFParser&, std::string_view, bool, int) { ++words; };
        parser.Parse(rtf);
        benchmark::DoNotOptimize(texts + words);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * rtf.size());
}
BENCHMARK(BM_RtfTokenizer)->Unit(benchmark::kMillisecond);

void BM_RtfTokenBuilder(benchmark::State& state)
{
    const QByteArray& rtf = LargeRtf();
    std::size_t tokens = 0;
    for (auto _ : state) {
        TTokensOnly drawer;
        drawer.SetRTF(rtf);
        tokens = std::size_t(drawer.Count());
        benchmark::DoNotOptimize(tokens);
    }
    state.counters["tokens"] = double(tokens);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * rtf.size());
}
BENCHMARK(BM_RtfTokenBuilder)->Unit(benchmark::kMillisecond);

void BM_RtfSetRTFMeasured(benchmark::State& state)
{
    const QByteArray& rtf = LargeRtf();
    for (auto _ : state) {
        TRTFBasicDrawer drawer;
        drawer.SetRTF(rtf);
        benchmark::DoNotOptimize(drawer.Count());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * rtf.size());
}
BENCHMARK(BM_RtfSetRTFMeasured)->Unit(benchmark::kMillisecond);
} // namespace
