/*
 * Checks that ScriptParser::parse turns a script into a list of commands with their arguments and
 * line numbers, or into one error message. Empty lines and comments produce no command but still
 * count as lines, so the numbers match what an editor shows. One bad line leaves the list empty,
 * so a script with a mistake near its end does not run halfway first.
 */
#include "main/ScriptParser.h"

#include <gtest/gtest.h>

using fenmark::ScriptCommand;
using fenmark::ScriptParser;

TEST(ScriptParser, ReadsEveryCommand) {
    // Ten lines give eight commands, since the comment and the empty line drop out. The indented
    // tap and the carriage return after the drag must make no difference.
    const auto r = ScriptParser::parse(QStringLiteral(
        "# a comment\n"
        "wait 4500\n"
        "\n"
        "  tap 12.5 300\n"
        "drag 10 700 10 100 500\r\n"
        "rotate ROTATED_LEFT\n"
        "shot out/my shot.PNG\n"
        "dump -\n"
        "dump tree.txt\n"
        "now 2025-07-17T09:30:00Z\n"));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.commands.size(), 8u);

    const auto& c = r.commands;
    EXPECT_EQ(c[0].kind, ScriptCommand::Wait);
    EXPECT_EQ(c[0].ms, 4500);
    EXPECT_EQ(c[0].line, 2);

    EXPECT_EQ(c[1].kind, ScriptCommand::Tap);
    EXPECT_DOUBLE_EQ(c[1].x1, 12.5);
    EXPECT_DOUBLE_EQ(c[1].y1, 300);
    EXPECT_EQ(c[1].line, 4);

    EXPECT_EQ(c[2].kind, ScriptCommand::Drag);
    EXPECT_DOUBLE_EQ(c[2].x1, 10);
    EXPECT_DOUBLE_EQ(c[2].y1, 700);
    EXPECT_DOUBLE_EQ(c[2].x2, 10);
    EXPECT_DOUBLE_EQ(c[2].y2, 100);
    // The line ends in a carriage return. If it were left on the last word, 500 would not read as
    // a whole number.
    EXPECT_EQ(c[2].ms, 500);

    EXPECT_EQ(c[3].kind, ScriptCommand::Rotate);
    EXPECT_EQ(c[3].text, QStringLiteral("ROTATED_LEFT"));

    EXPECT_EQ(c[4].kind, ScriptCommand::Shot);
    // Everything after the command word is the file name, so spaces belong to it, and the .png
    // ending is accepted in capitals.
    EXPECT_EQ(c[4].text, QStringLiteral("out/my shot.PNG"));

    EXPECT_EQ(c[5].kind, ScriptCommand::Dump);
    // The dash is kept as plain text here. It is the runner that takes it to mean standard output.
    EXPECT_EQ(c[5].text, QStringLiteral("-"));
    EXPECT_EQ(c[6].text, QStringLiteral("tree.txt"));

    EXPECT_EQ(c[7].kind, ScriptCommand::Now);
    EXPECT_EQ(c[7].time, QDateTime(QDate(2025, 7, 17), QTime(9, 30), Qt::UTC));
    // Counted from 1 over all lines, comment and empty line included.
    EXPECT_EQ(c[7].line, 10);
}

TEST(ScriptParser, EveryOrientationIsAccepted) {
    // Goes by the parser's own list, so an orientation added there is covered without a change
    // here.
    for (const QString& o : ScriptParser::orientations()) {
        const auto r = ScriptParser::parse(QStringLiteral("rotate ") + o);
        ASSERT_TRUE(r.ok()) << o.toStdString();
        EXPECT_EQ(r.commands[0].text, o);
    }
}

TEST(ScriptParser, EmptyScriptIsFine) {
    // The last line holds only spaces and must count as empty, not as an unknown command.
    const auto r = ScriptParser::parse(QStringLiteral("\n# nothing\n   \n"));
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.commands.empty());
}

TEST(ScriptParser, BadLinesNameTheirLineAndStopTheWholeScript) {
    struct Case {
        const char* script;
        const char* prefix;   // the error starts with this
        const char* mentions; // and says this
    };
    // Some of these would pass a simpler check: Qt reads nan as a valid number, 1e9 is a number
    // but out of range, and 2025-13-40 has the shape of a date but no such month. A day is
    // 86400000 ms, which the long wait exceeds. Comments need a line of their own, so the words
    // after tap 1 2 count as extra arguments. Command and orientation names must match in case.
    const Case cases[] = {
        {"jump 1 2", "script:1: ", "unknown command \"jump\""},
        {"wait 10\n\n# c\nwiat 10", "script:4: ", "unknown command \"wiat\""},
        {"wait", "script:1: ", "usage: wait MS"},
        {"wait 1 2", "script:1: ", "usage: wait MS"},
        {"wait -5", "script:1: ", "whole number"},
        {"wait 1.5", "script:1: ", "whole number"},
        {"wait soon", "script:1: ", "\"soon\""},
        {"wait 999999999999", "script:1: ", "longer than a day"},
        {"tap 10", "script:1: ", "usage: tap X Y"},
        {"tap 10 y", "script:1: ", "\"y\" is not a number"},
        {"tap nan 5", "script:1: ", "not a number"},
        {"tap 1e9 5", "script:1: ", "far off the stage"},
        {"tap 1 2 # comment after", "script:1: ", "usage: tap X Y"},
        {"drag 1 2 3 4", "script:1: ", "usage: drag X1 Y1 X2 Y2 MS"},
        {"drag 1 2 3 4 -1", "script:1: ", "whole number"},
        {"rotate", "script:1: ", "usage: rotate"},
        {"rotate SIDEWAYS", "script:1: ", "unknown orientation \"SIDEWAYS\""},
        {"rotate default", "script:1: ", "unknown orientation"},
        {"shot", "script:1: ", "shot needs a file"},
        {"shot picture.jpg", "script:1: ", "does not end in .png"},
        {"dump", "script:1: ", "dump needs a file"},
        {"now", "script:1: ", "now needs a time"},
        {"now yesterday", "script:1: ", "not an ISO date"},
        {"now 2025-13-40T00:00:00", "script:1: ", "not an ISO date"},
        {"WAIT 10", "script:1: ", "unknown command"},
    };
    for (const Case& c : cases) {
        const auto r = ScriptParser::parse(QString::fromUtf8(c.script));
        SCOPED_TRACE(c.script);
        // Ends the test at the first script that is wrongly accepted, since there would be no
        // error text to compare.
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error.startsWith(QLatin1String(c.prefix))) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QLatin1String(c.mentions))) << r.error.toStdString();
        EXPECT_TRUE(r.commands.empty()) << "nothing may run from a script with a bad line";
    }
}
