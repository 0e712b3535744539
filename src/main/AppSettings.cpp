/*
 * Turns command-line arguments and a key=value file into one AppSettings. fromArguments() first
 * walks the arguments, storing plain switches at once and queueing the overrides; then it reads
 * the file, lays the overrides over it, checks addresses and the date, and last fills in values
 * that depend on others. The first problem puts a message in error_ and returns the object as far
 * as it got, so callers look at ok() before they use the settings.
 */
#include "main/AppSettings.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <optional>
#include <utility>
#include <vector>

namespace fenmark {

namespace {

// Options that take a value, and the setting each one sets.
const std::pair<const char*, const QString*> NAMED_SETTINGS[] = {
    {"--config-url", &AppSettings::CONFIG_FEED_URL}, {"--probe-url", &AppSettings::POLL_URL},
    {"--ga-account", &AppSettings::GA_TRACKING_CODE}, {"--ga-secret", &AppSettings::GA_API_SECRET},
    {"--data-dir", &AppSettings::DATA_DIR},          {"--date", &AppSettings::SAMPLE_DATE},
};

} // namespace

// A time with a zone, such as 2025-07-17T09:00:00Z, keeps that zone; one without is local time. An
// empty string gives an invalid QDateTime, so callers that allow "not given" test for empty first.
QDateTime AppSettings::parseIsoDate(const QString& s) {
    QDateTime t = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!t.isValid()) {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        // startOfDay() and not a fixed 00:00, because in some time zones a clock change skips
        // midnight.
        if (d.isValid())
            t = d.startOfDay();
    }
    return t;
}

namespace {

bool isHttpUrl(const QString& s) {
    const QUrl u(s, QUrl::StrictMode);
    return u.isValid() && (u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https")) &&
           !u.host().isEmpty();
}

// The file's lines: key=value (the value trimmed, one pair of surrounding double quotes taken off),
// blank lines, comments starting with ; or #, and Qt's [General] header. Anything else is an error
// with its line number. `origins` gets "FILE:LINE" for every key read.
bool readFile(const QString& path, bool mustExist, rt::Settings& into, QHash<QString, QString>& origins,
              QString& error) {
    QFileInfo info(path);
    // A missing file is an error only when mustExist is set; otherwise the read counts as done and
    // nothing is added to the settings.
    if (!info.exists()) {
        if (mustExist)
            error = QStringLiteral("settings file %1 does not exist").arg(path);
        return !mustExist;
    }
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("settings file %1 cannot be read").arg(path);
        return false;
    }
    static const QRegularExpression keyRe(QStringLiteral("^[A-Za-z][A-Za-z0-9_.-]*$"));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Blank lines and comments are counted too, starting at 1, so the number is the one an
        // editor shows.
        const QString where = QStringLiteral("%1:%2").arg(path).arg(i + 1);
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')) ||
            line.compare(QLatin1String("[General]"), Qt::CaseInsensitive) == 0)
            continue;
        // Only the first = separates, so "a=b=c" gives the key "a" and the value "b=c".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // eq is -1 when there is no = and 0 when the line begins with one. Both leave the key
        // empty, which keyRe cannot match, so a single test catches these lines along with bad
        // names such as "2nd".
        const QString key = eq > 0 ? line.left(eq).trimmed() : QString();
        if (!keyRe.match(key).hasMatch()) {
            error = QStringLiteral("%1: not a key=value line or a comment: \"%2\"").arg(where, line);
            return false;
        }
        QString value = line.mid(eq + 1).trimmed();
        // Without the length test a value of one lone quote mark would count as both the opening
        // and the closing one. Trimming came first, so spaces inside the quotes survive.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        into.set(key, value);
        // For a repeated key insert() replaces the earlier origin, so an error names the last line
        // that gave the key.
        origins.insert(key, where);
    }
    return true;
}

} // namespace

// The generic location does not include Qt's application name, so the path is the same whether or
// not that name has been set yet.
QString AppSettings::defaultSettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/fenmark/settings.ini");
}

QString AppSettings::defaultDataDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/fenmark");
}

QString AppSettings::usage() {
    return QStringLiteral(
        "usage: fenmark [options]\n"
        "       fenmark --headless --script FILE|- [options]\n"
        "  --headless            run offscreen on the virtual clock (needs --script)\n"
        "  --script FILE         headless script; - reads standard input\n"
        "  --size WxH            window and stage size (default 480x800)\n"
        "  --settings FILE       settings file (default $XDG_CONFIG_HOME/fenmark/settings.ini)\n"
        "  --set KEY=VALUE       any setting, over the file\n"
        "  --config-url URL      configuration feed (configFeedUrl); empty: the built-in sample server\n"
        "  --probe-url URL       reachability probe (pollUrl); default: the configuration feed itself\n"
        "  --ga-account CODE     analytics account (gaTrackingCode)\n"
        "  --ga-secret SECRET    analytics secret (gaApiSecret); never printed\n"
        "  --data-dir DIR        folder of the local store (dataDir)\n"
        "  --date ISO            base date of the sample championship (sampleDate)\n"
        "  --help, -h            this text\n"
        "Settings file lines are key=value; see the README for every key.\n");
}

QDateTime AppSettings::sampleDate() const { return parseIsoDate(settings_.value(SAMPLE_DATE)); }

void AppSettings::applyTo(rt::Settings& target) const {
    for (auto it = settings_.all().cbegin(); it != settings_.all().cend(); ++it)
        target.set(it.key(), it.value().toString());
}

AppSettings AppSettings::fromArguments(const QStringList& args) {
    AppSettings s;
    struct Override {
        QString key, value, option; // option: how the command line named it
    };
    // Overrides wait here because --settings may stand anywhere on the line, and the file has to
    // be read before they can be laid over it.
    std::vector<Override> overrides; // in command-line order
    QString settingsFile;
    bool settingsGiven = false;

    for (int i = 0; i < args.size(); ++i) {
        QString opt = args[i];
        // Being optional, this tells "--config-url=", an empty value given on purpose, from
        // "--config-url" with its value in the next argument.
        std::optional<QString> inlineValue;
        if (opt.startsWith(QLatin1String("--")) && opt.contains(QLatin1Char('='))) {
            // The split is at the first =, so "--set=dataDir=/tmp/x" gives the option "--set" and
            // the value "dataDir=/tmp/x".
            const qsizetype eq = opt.indexOf(QLatin1Char('='));
            inlineValue = opt.mid(eq + 1);
            opt = opt.left(eq);
        }
        // Prefers the text after the =, else takes the next argument and moves i past it, so that
        // the outer loop does not read the value as an option. On false the error is already set
        // and the caller only has to return s.
        auto takeValue = [&](QString& v) {
            if (inlineValue) {
                v = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                s.error_ = QStringLiteral("%1 needs a value").arg(opt);
                return false;
            }
            v = args[++i];
            return true;
        };
        auto noValue = [&] {
            if (inlineValue)
                s.error_ = QStringLiteral("%1 takes no value").arg(opt);
            return !inlineValue;
        };

        QString v;
        bool named = false;
        for (const auto& [flag, key] : NAMED_SETTINGS) {
            if (opt == QLatin1String(flag)) {
                named = true;
                if (!takeValue(v))
                    return s;
                overrides.push_back({*key, v, QLatin1String(flag)});
            }
        }
        // A continue inside the table loop would only move to the next table entry, so the flag
        // carries the match out to the argument loop.
        if (named)
            continue;
        if (opt == QLatin1String("--help") || opt == QLatin1String("-h")) {
            if (!noValue())
                return s;
            s.help_ = true;
        } else if (opt == QLatin1String("--headless")) {
            if (!noValue())
                return s;
            s.headless_ = true;
        } else if (opt == QLatin1String("--script")) {
            if (!takeValue(s.script_))
                return s;
        } else if (opt == QLatin1String("--settings")) {
            if (!takeValue(settingsFile))
                return s;
            settingsGiven = true;
        } else if (opt == QLatin1String("--size")) {
            if (!takeValue(v))
                return s;
            static const QRegularExpression re(QStringLiteral("^(\\d{2,5})x(\\d{2,5})$"));
            const auto m = re.match(v);
            // A failed match gives 0 for both sides, which the range test refuses, so both kinds
            // of bad size share one message: "big" fails as 0x0, and "99x800" fits the pattern but
            // fails on 99.
            const int w = m.hasMatch() ? m.captured(1).toInt() : 0;
            const int h = m.hasMatch() ? m.captured(2).toInt() : 0;
            if (w < 100 || h < 100 || w > 8192 || h > 8192) {
                s.error_ = QStringLiteral("--size wants WIDTHxHEIGHT between 100 and 8192, not \"%1\"").arg(v);
                return s;
            }
            s.size_ = {w, h};
        } else if (opt == QLatin1String("--set")) {
            if (!takeValue(v))
                return s;
            const qsizetype eq = v.indexOf(QLatin1Char('='));
            // Refuses a missing = (-1) and a missing key (0). An empty value is allowed:
            // "dataDir=" passes and later counts as not given.
            if (eq <= 0) {
                s.error_ = QStringLiteral("--set wants KEY=VALUE, not \"%1\"").arg(v);
                return s;
            }
            // The value is not trimmed, unlike one from the file. The last field already holds the
            // key, which is why bad() does not repeat it for --set.
            overrides.push_back({v.left(eq).trimmed(), v.mid(eq + 1), QStringLiteral("--set %1").arg(v.left(eq).trimmed())});
        } else {
            s.error_ = QStringLiteral("unknown option \"%1\" (see --help)").arg(args[i]);
            return s;
        }
    }
    // Tested after the whole line is read, so an unknown option beside --help is still reported,
    // while --headless without a script is not. Help also returns before the settings file is
    // touched, so a broken file cannot block it.
    if (s.help_)
        return s;
    if (s.headless_ && s.script_.isEmpty()) {
        s.error_ = QStringLiteral("--headless needs --script FILE (or --script - for standard input)");
        return s;
    }
    if (!s.headless_ && !s.script_.isEmpty()) {
        s.error_ = QStringLiteral("--script runs only with --headless");
        return s;
    }

    s.settingsFile_ = settingsGiven ? settingsFile : defaultSettingsFile();
    QHash<QString, QString> origins; // key -> "FILE:LINE" or the option that set it
    // Passing settingsGiven as mustExist means that a file named by the user has to exist, while
    // the default one may be missing.
    if (!readFile(s.settingsFile_, settingsGiven, s.settings_, origins, s.error_))
        return s;
    // Going through them in command-line order lets the later of two equal keys win, and origins
    // follows, so an error names the option whose value is in force.
    for (const auto& o : overrides) {
        s.settings_.set(o.key, o.value);
        origins.insert(o.key, o.option);
    }
    // A bad value is reported where it was written: its file line, or its option.
    auto bad = [&](const QString& key, const QString& message) {
        const QString where = origins.value(key);
        if (where.startsWith(QLatin1String("--set ")))
            s.error_ = QStringLiteral("%1 %2").arg(where, message);
        else if (where.startsWith(QLatin1String("--")))
            s.error_ = QStringLiteral("%1 (%2) %3").arg(where, key, message);
        else if (!where.isEmpty())
            s.error_ = QStringLiteral("%1: %2 %3").arg(where, key, message);
        else
            s.error_ = QStringLiteral("%1 %2").arg(key, message);
        return s;
    };

    // File and overrides are merged by now, so only the value that won is checked: a bad address
    // in the file does no harm once an option has replaced it. Empty means not given and passes.
    for (const QString& key : {CONFIG_FEED_URL, POLL_URL, GA_ENDPOINT, WEBSITE_URL}) {
        const QString url = s.settings_.value(key);
        if (!url.isEmpty() && !isHttpUrl(url))
            return bad(key, QStringLiteral("must be an http or https address, not \"%1\"").arg(url));
    }
    // sampleDate() is invalid both for no date and for an unreadable one; the test for empty keeps
    // the first from being an error.
    if (!s.settings_.value(SAMPLE_DATE).isEmpty() && !s.sampleDate().isValid())
        return bad(SAMPLE_DATE, QStringLiteral("wants an ISO date (2025-07-17 or 2025-07-17T09:00:00Z), not \"%1\"")
                                    .arg(s.settings_.value(SAMPLE_DATE)));
    // A real server is probed at its own configuration address unless a probe is set.
    if (!s.usesSampleServer() && s.settings_.value(POLL_URL).isEmpty())
        s.settings_.set(POLL_URL, s.settings_.value(CONFIG_FEED_URL));
    // The sample championship keeps its own store, so it never mixes with a real server's.
    if (s.settings_.value(DATA_DIR).isEmpty())
        s.settings_.set(DATA_DIR, s.usesSampleServer() ? defaultDataDir() + QStringLiteral("/sample")
                                                       : defaultDataDir());
    return s;
}

} // namespace fenmark
