/*
 * Exercises TSuchTabelle, a table of names and values matched without regard to case, used to
 * replace {Name} groups in text. The fixture injects a clock returning FToday and a German locale,
 * so the date entries are fixed and can be moved forward during a test. The tests cover the
 * built-in date and running-number entries, lookups, incrementing integer values, the edge cases
 * of substitution, and debug logging of tokens in the "vornix.placeholders" category.
 */
#include <QLoggingCategory>
#include <gtest/gtest.h>
#include <limits>

#include "fields/TSuchTabelle.h"

namespace {

class TSuchTabelleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda reads FToday through this when a date is looked up, so changing FToday later
        // changes the dates.
        FTable.SetClock([this] { return FToday; });
        FTable.SetLocale(QLocale(QLocale::German, QLocale::Germany));
    }
    QString Value(const QString& name) const
    {
        // The preset shows whether a Lookup wrote anything; a failed Lookup is also flagged by the
        // EXPECT.
        QString value = QStringLiteral("unset");
        EXPECT_TRUE(FTable.Lookup(name, value)) << name.toStdString();
        return value;
    }

    QDate FToday{2026, 3, 7};
    TSuchTabelle FTable;
};

TEST_F(TSuchTabelleTest, StartsWithDatesAndRunningNumbers)
{
    // Five built-in entries, with their names stored in upper case; GESNR starts as "##".
    EXPECT_EQ(FTable.Names(), (QStringList{"DATUM", "DATUMKURZ", "DATUMLANG", "LFDNR", "GESNR"}));
    EXPECT_EQ(FTable.Values(), (QStringList{"07.03.26", "07.03.26", QStringLiteral("07. März 2026"), "1", "##"}));

    FTable.SetLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // In the year 987 the long date pads the year to four digits and the short date keeps the last
    // two, while the month name follows the new locale.
    FToday = QDate(987, 12, 31);
    EXPECT_EQ(Value("DatumLang"), "31. December 0987");
    EXPECT_EQ(Value("Datum"), "31.12.87");
}

TEST_F(TSuchTabelleTest, DatesAreTakenWhenLookedUp)
{
    EXPECT_EQ(Value("Datum"), "07.03.26");
    FToday = FToday.addDays(1); // the document stayed open over midnight
    EXPECT_EQ(Value("Datum"), "08.03.26");
    EXPECT_EQ(Value("DatumKurz"), "08.03.26");
    EXPECT_EQ(TSuchTabelle::Substitute("{DatumLang}", FTable), QStringLiteral("08. März 2026"));

    // A value set on purpose stays.
    FTable.SetValue("datum", "heute");
    FToday = FToday.addDays(1);
    EXPECT_EQ(Value("Datum"), "heute");
    EXPECT_EQ(Value("DatumKurz"), "09.03.26");
}

TEST_F(TSuchTabelleTest, SetValueMatchesNamesWithoutCase)
{
    FTable.SetValue("LFDNR", "7");
    FTable.SetValue("gesnr", "50");
    FTable.SetValue("Kunde", "Meier");
    FTable.SetValue(QStringLiteral("straße"), "x");
    // LFDNR and gesnr update built-in entries; Kunde and straße are appended, giving 5 + 2 = 7.
    EXPECT_EQ(FTable.Count(), 7);
    // Appended names are stored in upper case, and ß becomes "SS".
    EXPECT_EQ(FTable.Names().mid(5), (QStringList{"KUNDE", QStringLiteral("STRASSE")}));
    EXPECT_EQ(Value("lfdnr"), "7");
    EXPECT_EQ(Value("GesNr"), "50");
    EXPECT_EQ(Value("kUNDE"), "Meier");
    EXPECT_EQ(Value(QStringLiteral("Straße")), "x");

    QString value = "unchanged";
    // Names are not trimmed, inner spaces count, an empty name is not found, and a failed Lookup
    // leaves the value untouched.
    EXPECT_FALSE(FTable.Lookup("lfd Nr", value));
    EXPECT_FALSE(FTable.Lookup(" lfdNr", value));
    EXPECT_FALSE(FTable.Lookup("", value));
    EXPECT_EQ(value, "unchanged");

    // Only the running numbers go back to "1" and "##"; the added entries remain.
    FTable.ResetRunningNumbers();
    EXPECT_EQ(Value("lfdNr"), "1");
    EXPECT_EQ(Value("GesNr"), "##");
    EXPECT_EQ(FTable.Count(), 7);
}

TEST_F(TSuchTabelleTest, IncrementValueCountsIntegersOnly)
{
    // The largest qlonglong stays unchanged instead of wrapping around.
    const QString max = QString::number(std::numeric_limits<qlonglong>::max());
    const struct {
        QString before, after;
    } cases[] = {
        {"1", "2"},      {"-1", "0"},   {"099", "100"}, {"2147483647", "2147483648"},
        {max, max},      {"##", "##"},  {"", ""},       {"1.5", "1.5"},
        {"12a", "12a"},  {"0x10", "0x10"},
    };
    // Only plain decimal integers count up: leading zeros are dropped ("099" becomes "100"),
    // values past 32 bits work, and decimals, trailing letters, hex and "##" stay as they are.
    for (const auto& c : cases) {
        FTable.SetValue("lfdNr", c.before);
        FTable.IncrementValue("LfdNr");
        EXPECT_EQ(Value("lfdNr"), c.after) << c.before.toStdString();
    }
    // An unknown name adds no entry, and a date entry, which is not an integer, stays unchanged.
    FTable.IncrementValue("Unbekannt");
    FTable.IncrementValue("Datum");
    EXPECT_EQ(FTable.Count(), 5);
    EXPECT_EQ(Value("Datum"), "07.03.26");
}

TEST_F(TSuchTabelleTest, SubstituteReplacesKnownBraceGroups)
{
    FTable.SetValue("lfdNr", "7");
    FTable.SetValue("GesNr", "50");
    const struct {
        QString text, result;
    } cases[] = {
        {"Nr. {lfdNr}/{GesNr}", "Nr. 7/50"},
        {"{LFDNR}{lfdnr}{LfdNr}", "777"},
        {"ab{lfdNr}cd", "ab7cd"},
        {"{Datum}", "07.03.26"},
        {"{Datum2}", "{Datum2}"},
        {"{ Datum }", "{ Datum }"},
        {"{lfd Nr}", "{lfd Nr}"},
        {"{}", "{}"},
        {"x { y", "x { y"},
        {"{lfdNr", "{lfdNr"},
        {"{lfdNr} und {GesNr", "7 und {GesNr"},
        {"{lfdNr}}", "7}"},
        {"{{lfdNr}", "{{lfdNr}"},
        {"a\r\n\t{lfdNr}\n", "a\r\n\t7\n"},
        {"{lfd\nNr}", "{lfd\nNr}"},
        {"", ""},
        {QStringLiteral("ä€{GesNr}ß"), QStringLiteral("ä€50ß")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TSuchTabelle::Substitute(c.text, FTable), c.result) << c.text.toStdString();

    // One line far beyond any buffer, placeholders at both ends.
    const QString middle(100000, u'a');
    EXPECT_EQ(TSuchTabelle::Substitute("{lfdNr}" + middle + "{GesNr}", FTable), "7" + middle + "50");
}

// Global because a Qt message handler is a plain function pointer and cannot capture test state.
QStringList gMessages;
void Collect(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    // Keeps only messages of the placeholder category, so other Qt output cannot disturb the
    // check.
    if (qstrcmp(context.category, "vornix.placeholders") == 0)
        gMessages << message;
}

TEST_F(TSuchTabelleTest, TokensGoToTheDebugLogWhenEnabled)
{
    // Debug output of this category is off by default.
    EXPECT_FALSE(lcPlaceholders().isDebugEnabled());
    gMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(Collect);
    // Parsed while debug output is still off, so "{a b}" must not appear in the messages.
    TSuchTabelle::Substitute("{a b}", FTable);
    QLoggingCategory::setFilterRules(QStringLiteral("vornix.placeholders.debug=true"));
    TSuchTabelle::Substitute("x{ lfdNr\n}{Datum}", FTable);
    // Clears the filter rules and restores the previous handler, so later tests see the default
    // logging again.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    // Tokens are logged exactly as written between the braces, including spaces and a newline,
    // even when no replacement happens.
    EXPECT_EQ(gMessages, (QStringList{"Token:  lfdNr\n", "Token: Datum"}));
    EXPECT_FALSE(lcPlaceholders().isDebugEnabled());
}

} // namespace
