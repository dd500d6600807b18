#pragma once
// The counter field: a rich text whose text is a number with a prefix and a postfix. It
// advances by its increment after every printed label; after a job it keeps the advanced
// value as its new start value or goes back to where the job started.

#include <QString>
#include <cstdint>
#include <functional>

#include "richtext/RTFText.h"

// The most digits a counter pads to; more would only be zeros.
constexpr int kMaxCounterDigits = 20;

// prefix, value and postfix; the value padded with leading zeros to digits (clamped into
// 0 ... kMaxCounterDigits, 0 = as many as needed), a minus sign before the padding.
QString FormatCounter(std::int32_t value, const QString& prefix, const QString& postfix, std::int32_t digits);
// value + increment, held at the ends of the Integer range instead of wrapping.
std::int32_t AdvanceCounter(std::int32_t value, std::int32_t increment);

// What the counter dialog edits.
struct TCounterSettings {
    QString Prefix;
    QString Postfix;
    std::int32_t Value = 1;
    std::int32_t Increment = 1;
    std::int32_t Digits = 2;
    bool UpdateStart = true;
};

// The counter dialog as model code sees it: edits the settings, true on OK. The program
// installs the real dialog at start; without one every edit counts as cancelled.
using TCounterDialogHandler = std::function<bool(TCounterSettings& settings)>;
void SetCounterDialogHandler(TCounterDialogHandler handler);

class TZaehlerfeld : public TRTFText {
public:
    explicit TZaehlerfeld(TFigureOwner* owner);

    // The counter dialog; on OK the settings are taken and the text reformatted.
    bool Edit() override;
    // The text becomes the formatted current value.
    void Reformat();
    void Recalc() override;

    void StartPrintJob(bool preview) override;
    void AfterLabel(bool preview) override;
    // A preview, or a counter that does not keep its start value, goes back to the value
    // the job started with; otherwise the advanced value stays and the document changed.
    void EndPrintJob(bool preview) override;

    void WriteData(TEtikettFiler& filer) override;
    void ReadData(TEtikettFiler& filer) override;
    void WriteSnapshot(TMemoryStream& stream) override;
    void ReadSnapshot(TMemoryStream& stream) override;
    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure& source) override;
    QString ClassName() const override;
    std::uint8_t FileCode() const override;
    void DescribeFields(QJsonObject& fields) const override;

    TCounterSettings Settings() const;
    // Takes the settings and reformats.
    void SetSettings(const TCounterSettings& settings);
    std::int32_t Value() const { return FValue; }

private:
    QString FPrefix;
    QString FPostfix;
    std::int32_t FValue = 1;
    std::int32_t FSavedValue = 1;
    std::int32_t FIncrement = 1;
    std::int32_t FDigits = 2;
    bool FUpdateStart = true;
};
