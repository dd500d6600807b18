// The files installed for the desktop must pass the validators the distributions run, and the
// CLI's man page must name every command and option its --help names.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Root of the source tree, two directories above the test data directory; cleanPath folds the two
// ".." steps so every path built on it is a plain directory path.
const QString kSource = QDir::cleanPath(QStringLiteral(VORNIX_TEST_DATA "/../.."));

// Outcome of one child process; exitCode stays -1 unless the process reached a normal exit, so
// checks against 0 fail for it.
struct TRun {
    int exitCode = -1;
    QString out, err;
};

// Runs a tool with a fixed locale and page width so its messages and layout do not depend on the
// machine; a process that does not finish within 60 seconds gives the default TRun with empty
// output.
TRun RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {};
    // A crashed process reports -1 instead of whatever exitCode holds.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

TEST(DesktopFiles, DesktopEntryAndMetainfoPassTheirValidators)
{
    const QString desktop = kSource + QStringLiteral("/resources/desktop/com.pellmark.VornixLabel.desktop");
    const TRun entry = RunTool(QStringLiteral("desktop-file-validate"), {desktop});
    EXPECT_EQ(entry.exitCode, 0) << entry.err.toStdString();
    // The validator must print nothing at all, so hints and warnings fail the test as well as
    // errors.
    EXPECT_EQ((entry.out + entry.err).trimmed().toStdString(), "");

    const QString metainfo = kSource + QStringLiteral("/resources/desktop/com.pellmark.VornixLabel.metainfo.xml");
    // --no-net keeps the result from depending on network access.
    const TRun meta = RunTool(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
    EXPECT_EQ(meta.exitCode, 0) << (meta.out + meta.err).toStdString();
}

TEST(DesktopFiles, ManPagesFormatWithoutWarnings)
{
    for (const char* page : {"vornixlabel.1", "vornixlabel-cli.1"}) {
        const QString path = kSource + QStringLiteral("/docs/man/") + QLatin1String(page);
        // -l formats the file from the tree rather than an installed page, and the warnings go to
        // standard error, which must stay empty.
        const TRun man = RunTool(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-E"),
                                                     QStringLiteral("UTF-8"), QStringLiteral("-l"), path});
        EXPECT_EQ(man.exitCode, 0) << page;
        EXPECT_EQ(man.err.toStdString(), "") << page;
        EXPECT_TRUE(man.out.contains(QStringLiteral("SYNOPSIS"))) << page;
    }
}

TEST(DesktopFiles, CliManPageNamesEveryCommandAndOptionOfTheHelp)
{
    const TRun help = RunTool(QStringLiteral(VORNIX_CLI_PATH), {QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0);
    QFile file(kSource + QStringLiteral("/docs/man/vornixlabel-cli.1"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Roff writes hyphens as \-; unescaping them lets option names taken from the help match
    // literally.
    const QString man = QString::fromUtf8(file.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));

    QSet<QString> names;
    // Command lines of the help start with two spaces and the command's name.
    static const QRegularExpression command(QStringLiteral("^  ([a-z][a-z0-9-]*)\\b"),
                                            QRegularExpression::MultilineOption);
    // For a help line "  print ..." the capture is "print"; lines indented by more than two spaces
    // are not taken.
    for (auto it = command.globalMatch(help.out); it.hasNext();)
        names << it.next().captured(1);
    // Options are collected from anywhere in the help, descriptions included.
    static const QRegularExpression option(QStringLiteral("(--[a-z][a-z0-9-]*)"));
    for (auto it = option.globalMatch(help.out); it.hasNext();)
        names << it.next().captured(1);
    ASSERT_TRUE(names.contains(QStringLiteral("print")));
    ASSERT_TRUE(names.contains(QStringLiteral("--labels")));
    for (const QString& name : names) {
        // A name counts as present after a bold font switch or as the first word of a .B, .BI or
        // .BR line; the trailing \b keeps "--label" from matching "--labels".
        const QRegularExpression inMan(QStringLiteral("\\\\fB") + QRegularExpression::escape(name) + QStringLiteral("\\b|^\\.B[IR]? ")
                                           + QRegularExpression::escape(name) + QStringLiteral("\\b"),
                                       QRegularExpression::MultilineOption);
        EXPECT_TRUE(inMan.match(man).hasMatch()) << "the man page lacks " << name.toStdString();
    }
}

} // namespace
