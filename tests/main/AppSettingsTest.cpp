/*
 * Checks how settings are gathered from a key=value file and from command-line arguments, which
 * source wins, which defaults fill the gaps and what a bad value is reported as. A test writes its
 * file through writeIni, hands an argument list to AppSettings::fromArguments through parse, and
 * reads the merged result back through v or the getters. Most argument lists name a file with
 * --settings, even an empty one, because without it the default file of the user running the tests
 * would be read. Errors are compared by a piece of their text, so the wording around that piece
 * may change but the piece itself may not.
 */
#include "main/AppSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using fenmark::AppSettings;

namespace {

class AppSettingsTest : public ::testing::Test {
protected:
    // Made anew for each test and removed with its contents when the fixture goes, so tests can
    // reuse the same file names.
    QTemporaryDir dir;

    // Returns the full path, ready to follow --settings. Truncate lets a second call with the same
    // name replace the first text completely, which the loop over file.ini below relies on.
    QString writeIni(const QByteArray& text, const QString& name = QStringLiteral("settings.ini")) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        // Leaving the function destroys f, which closes it and writes out its buffer, so the text
        // is on disk before parse opens the path.
        return path;
    }
    // The list starts with the first option: there is no program name in front, as there would be
    // in argv.
    static AppSettings parse(QStringList args) { return AppSettings::fromArguments(args); }
};

// Reads by key from the merged settings, so a key without a constant, such as streamHost, can be
// checked in the same way.
QString v(const AppSettings& s, const QString& key) { return s.settings().value(key); }

} // namespace

// The file sets five keys and the command line replaces three of them. The other two must come
// through untouched.
TEST_F(AppSettingsTest, CommandLineOverridesTheFileAndLaterOptionsWin) {
    const QString ini = writeIni("configFeedUrl=http://feeds.example.org/config\n"
                                 "pollUrl=http://feeds.example.org/ping\n"
                                 "gaTrackingCode=FILE-1\n"
                                 "gaApiSecret=from-file\n"
                                 "streamHost=media.example.org\n");
    // pollUrl is given twice, once through --set and once through its own option --probe-url, so
    // both forms must share one order in which the later wins. --probe-url also shows the
    // option=value spelling, while --ga-account takes its value from the next argument.
    const auto s = parse({QStringLiteral("--settings"), ini, QStringLiteral("--ga-account"), QStringLiteral("CLI-2"),
                          QStringLiteral("--set"), QStringLiteral("pollUrl=https://probe.example.org/"),
                          QStringLiteral("--probe-url=https://probe2.example.org/"),
                          QStringLiteral("--set"), QStringLiteral("gaApiSecret=s3cret=with=equals")});
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    EXPECT_EQ(v(s, AppSettings::CONFIG_FEED_URL), QStringLiteral("http://feeds.example.org/config")); // file only
    EXPECT_EQ(v(s, AppSettings::GA_TRACKING_CODE), QStringLiteral("CLI-2"));
    EXPECT_EQ(v(s, AppSettings::POLL_URL), QStringLiteral("https://probe2.example.org/")); // the later one
    // Only the first equals sign parts key from value: gaApiSecret=s3cret=with=equals gives the
    // key gaApiSecret and the value s3cret=with=equals.
    EXPECT_EQ(v(s, AppSettings::GA_API_SECRET), QStringLiteral("s3cret=with=equals"));
    EXPECT_EQ(v(s, QStringLiteral("streamHost")), QStringLiteral("media.example.org")); // passed through
    // A feed address is enough to rule out the sample server, even when it comes from the file
    // alone.
    EXPECT_FALSE(s.usesSampleServer());

    // The target starts empty, so after applyTo it must hold the same entries as the source, with
    // none lost or added.
    rt::Settings target;
    s.applyTo(target);
    EXPECT_EQ(target.value(AppSettings::GA_TRACKING_CODE), QStringLiteral("CLI-2"));
    EXPECT_EQ(target.all(), s.settings().all());
}

// QSettings' own INI reader would split an unquoted value at the comma into a list of two. Here
// the address must survive whole, or everything after x=1 would be lost.
TEST_F(AppSettingsTest, AValueWithACommaStaysOneText) {
    const QString ini = writeIni("gaEndpoint=https://collect.example.org/a?x=1,2\n");
    const auto s = parse({QStringLiteral("--settings"), ini});
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    EXPECT_EQ(v(s, AppSettings::GA_ENDPOINT), QStringLiteral("https://collect.example.org/a?x=1,2"));
}

TEST_F(AppSettingsTest, TheDefaultFileIsReadFromTheConfigFolderAndMayBeMissing) {
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    // Must be set before parse, which derives the default path from it.
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    // Without --settings a missing file is no error. A file named with --settings must exist, as
    // the first case of BadInputIsOneClearError shows.
    const auto missing = parse({});
    EXPECT_TRUE(missing.ok()) << missing.error().toStdString();
    // The path is reported even though nothing exists there yet.
    EXPECT_EQ(missing.settingsFile(), dir.path() + QStringLiteral("/fenmark/settings.ini"));

    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("fenmark")));
    QFile f(dir.path() + QStringLiteral("/fenmark/settings.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("gaTrackingCode=DEFAULT-FILE\n");
    // Closed by hand, because f is still in scope when parse reads the file and the text could
    // otherwise still sit in its buffer.
    f.close();
    const auto found = parse({});
    EXPECT_EQ(v(found, AppSettings::GA_TRACKING_CODE), QStringLiteral("DEFAULT-FILE"));
    qputenv("XDG_CONFIG_HOME", old);
}

// With no feed address in the file or the arguments the sample server is used, and its data goes
// into a subfolder so that it never mixes with the data of a real server.
TEST_F(AppSettingsTest, TheSampleServerKeepsItsStoreApart) {
    const QString empty = writeIni("");
    const auto sample = parse({QStringLiteral("--settings"), empty});
    ASSERT_TRUE(sample.usesSampleServer());
    EXPECT_EQ(v(sample, AppSettings::DATA_DIR), AppSettings::defaultDataDir() + QStringLiteral("/sample"));

    const auto real = parse({QStringLiteral("--settings"), empty, QStringLiteral("--config-url"),
                             QStringLiteral("https://feeds.example.org/config")});
    EXPECT_EQ(v(real, AppSettings::DATA_DIR), AppSettings::defaultDataDir());

    // A folder chosen by hand is taken as it is: no /sample is added, although no feed address is
    // given here either.
    const auto chosen = parse({QStringLiteral("--settings"), empty, QStringLiteral("--data-dir"), dir.path()});
    EXPECT_EQ(v(chosen, AppSettings::DATA_DIR), dir.path());
}

TEST_F(AppSettingsTest, FrontEndOptions) {
    const QString empty = writeIni("");
    // The lone dash after --script must be taken as its value and not as the start of another
    // option.
    const auto s = parse({QStringLiteral("--settings"), empty, QStringLiteral("--headless"), QStringLiteral("--script"),
                          QStringLiteral("-"), QStringLiteral("--size"), QStringLiteral("320x568"),
                          QStringLiteral("--date"), QStringLiteral("2025-07-17")});
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    EXPECT_TRUE(s.headless());
    EXPECT_EQ(s.script(), QStringLiteral("-"));
    EXPECT_EQ(s.windowSize(), QSize(320, 568));
    // A date without a time means the start of that day in local time.
    EXPECT_EQ(s.sampleDate(), QDate(2025, 7, 17).startOfDay());
    EXPECT_EQ(parse({QStringLiteral("--settings"), empty}).windowSize(), QSize(480, 800));
    EXPECT_TRUE(parse({QStringLiteral("--help")}).help());
}

TEST_F(AppSettingsTest, BadInputIsOneClearError) {
    const QString empty = writeIni("");
    const QString badUrlFile = writeIni("configFeedUrl=ftp://feeds.example.org/config\n", QStringLiteral("bad.ini"));
    // One argument list and a piece of the message it must produce.
    struct Case {
        QStringList args;
        const char* mentions;
    };
    // An address error says where the value came from: file and line, option with its key, or
    // --set with its key. 480 lacks a height, while 10x10 is well formed and still refused.
    // --headless and --script each fail without the other.
    const Case cases[] = {
        {{QStringLiteral("--settings"), dir.filePath(QStringLiteral("missing.ini"))}, "does not exist"},
        {{QStringLiteral("--settings"), badUrlFile}, "bad.ini:1: configFeedUrl must be an http or https address"},
        {{QStringLiteral("--settings"), empty, QStringLiteral("--probe-url"), QStringLiteral("not a url")},
         "--probe-url (pollUrl) must be an http"},
        {{QStringLiteral("--settings"), empty, QStringLiteral("--set"), QStringLiteral("dravellWebsiteUrl=www.x")},
         "--set dravellWebsiteUrl must be an http"},
        {{QStringLiteral("--settings"), empty, QStringLiteral("--bogus")}, "unknown option \"--bogus\""},
        {{QStringLiteral("--settings"), empty, QStringLiteral("--ga-account")}, "--ga-account needs a value"},
        {{QStringLiteral("--settings"), empty, QStringLiteral("--set"), QStringLiteral("novalue")}, "KEY=VALUE"},
        {{QStringLiteral("--settings"), empty, QStringLiteral("--size"), QStringLiteral("480")}, "--size"},
        {{QStringLiteral("--settings"), empty, QStringLiteral("--size"), QStringLiteral("10x10")}, "--size"},
        {{QStringLiteral("--settings"), empty, QStringLiteral("--date"), QStringLiteral("soon")},
         "--date (sampleDate) wants an ISO date"},
        {{QStringLiteral("--settings"), empty, QStringLiteral("--headless")}, "--headless needs --script"},
        {{QStringLiteral("--settings"), empty, QStringLiteral("--script"), QStringLiteral("a.txt")},
         "only with --headless"},
        {{QStringLiteral("--settings"), empty, QStringLiteral("--headless=yes")}, "takes no value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const auto s = parse(c.args);
        EXPECT_FALSE(s.ok());
        EXPECT_TRUE(s.error().contains(QLatin1String(c.mentions))) << s.error().toStdString();
    }
}

TEST_F(AppSettingsTest, FileErrorsNameTheKeyAndTheLine) {
    struct Case {
        QByteArray text;
        const char* mentions;
    };
    // Both ; and # open a comment, and spaces around the equals sign are allowed. A group header
    // such as [Network] is refused at its own line, before the entry under it matters.
    const Case cases[] = {
        {"; comment\n\nconfigFeedUrl=http://feeds.example.org/config\nsampleDate=tomorrow\n",
         "file.ini:4: sampleDate wants an ISO date"},
        {"# comment\npollUrl = gopher://x\n", "file.ini:2: pollUrl must be an http or https address"},
        {"gaTrackingCode=A\njust some words\n", "file.ini:2: not a key=value line or a comment"},
        {"=value\n", "file.ini:1: not a key=value line"},
        {"[Network]\npollUrl=http://x/\n", "file.ini:1: not a key=value line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Each round overwrites the same file.ini, so the expected texts can share one file name.
        const auto s = parse({QStringLiteral("--settings"), writeIni(c.text, QStringLiteral("file.ini"))});
        EXPECT_FALSE(s.ok());
        EXPECT_TRUE(s.error().contains(QLatin1String(c.mentions))) << s.error().toStdString();
    }
    // The command line mends a bad file value: the value in force is the one checked.
    const auto mended = parse({QStringLiteral("--settings"), writeIni("sampleDate=tomorrow\n", QStringLiteral("file.ini")),
                               QStringLiteral("--date"), QStringLiteral("2025-07-17")});
    EXPECT_TRUE(mended.ok()) << mended.error().toStdString();
}

TEST_F(AppSettingsTest, FileValuesAreTrimmedUnquotedAndTakeQtsGeneralHeader) {
    // The spaces and the carriage return around G-1 are dropped, but quotes protect the spaces
    // inside them. [General] is the header QSettings writes above keys without a group, so it is
    // accepted where other headers are not.
    const auto s = parse({QStringLiteral("--settings"),
                          writeIni("[General]\n  gaTrackingCode =  G-1  \r\ngaApiSecret=\" spaced \"\ndataDir=\n")});
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    EXPECT_EQ(v(s, AppSettings::GA_TRACKING_CODE), QStringLiteral("G-1"));
    EXPECT_EQ(v(s, AppSettings::GA_API_SECRET), QStringLiteral(" spaced "));
    EXPECT_FALSE(v(s, AppSettings::DATA_DIR).isEmpty()) << "an empty entry takes the default";
}

TEST_F(AppSettingsTest, ARealServerIsProbedAtItsConfigurationUnlessAProbeIsSet) {
    const QString empty = writeIni("");
    const QString config = QStringLiteral("https://feeds.example.org/en/Feeds/Android.aspx?FeedName=Config");
    // With no probe address set, pollUrl becomes the configuration address, query included.
    const auto derived = parse({QStringLiteral("--settings"), empty, QStringLiteral("--config-url"), config});
    ASSERT_TRUE(derived.ok()) << derived.error().toStdString();
    EXPECT_EQ(v(derived, AppSettings::POLL_URL), config);
    const auto chosen = parse({QStringLiteral("--settings"), empty, QStringLiteral("--config-url"), config,
                               QStringLiteral("--probe-url"), QStringLiteral("https://probe.example.org/")});
    EXPECT_EQ(v(chosen, AppSettings::POLL_URL), QStringLiteral("https://probe.example.org/"));
    // It has to stay empty here: the address includes a port that is known only once the server
    // listens, and EmbeddedFeedServer keeps a probe address it finds already set.
    const auto sample = parse({QStringLiteral("--settings"), empty});
    EXPECT_TRUE(v(sample, AppSettings::POLL_URL).isEmpty()) << "the sample server sets its own /ping";
}
