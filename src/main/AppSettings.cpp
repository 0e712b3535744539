#include "main/AppSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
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

QDateTime AppSettings::parseIsoDate(const QString& s) {
    QDateTime t = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!t.isValid()) {
        const QDate d = QDate::fromString(s, Qt::ISODate);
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

// The file's values; an INI list ("a,b") is a single text here, joined back as written.
bool readFile(const QString& path, bool mustExist, rt::Settings& into, QString& error) {
    QFileInfo info(path);
    if (!info.exists()) {
        if (mustExist)
            error = QStringLiteral("settings file %1 does not exist").arg(path);
        return !mustExist;
    }
    if (!info.isFile() || !info.isReadable()) {
        error = QStringLiteral("settings file %1 cannot be read").arg(path);
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        error = QStringLiteral("settings file %1 is not a valid INI file").arg(path);
        return false;
    }
    for (const QString& key : file.allKeys()) {
        const QVariant v = file.value(key);
        into.set(key, v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(','))
                                                          : v.toString());
    }
    return true;
}

} // namespace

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
        "  --probe-url URL       reachability probe (pollUrl)\n"
        "  --ga-account CODE     analytics account (gaTrackingCode)\n"
        "  --ga-secret SECRET    analytics secret (gaApiSecret); never printed\n"
        "  --data-dir DIR        folder of the local store (dataDir)\n"
        "  --date ISO            base date of the sample championship (sampleDate)\n"
        "  --help                this text\n");
}

QDateTime AppSettings::sampleDate() const { return parseIsoDate(settings_.value(SAMPLE_DATE)); }

void AppSettings::applyTo(rt::Settings& target) const {
    for (auto it = settings_.all().cbegin(); it != settings_.all().cend(); ++it)
        target.set(it.key(), it.value().toString());
}

AppSettings AppSettings::fromArguments(const QStringList& args) {
    AppSettings s;
    std::vector<std::pair<QString, QString>> overrides; // in command-line order
    QString settingsFile;
    bool settingsGiven = false;

    for (int i = 0; i < args.size(); ++i) {
        QString opt = args[i];
        std::optional<QString> inlineValue;
        if (opt.startsWith(QLatin1String("--")) && opt.contains(QLatin1Char('='))) {
            const qsizetype eq = opt.indexOf(QLatin1Char('='));
            inlineValue = opt.mid(eq + 1);
            opt = opt.left(eq);
        }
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
                overrides.emplace_back(*key, v);
            }
        }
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
            if (eq <= 0) {
                s.error_ = QStringLiteral("--set wants KEY=VALUE, not \"%1\"").arg(v);
                return s;
            }
            overrides.emplace_back(v.left(eq).trimmed(), v.mid(eq + 1));
        } else {
            s.error_ = QStringLiteral("unknown option \"%1\" (see --help)").arg(args[i]);
            return s;
        }
    }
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
    if (!readFile(s.settingsFile_, settingsGiven, s.settings_, s.error_))
        return s;
    for (const auto& [key, value] : overrides)
        s.settings_.set(key, value);

    for (const QString& key : {CONFIG_FEED_URL, POLL_URL, GA_ENDPOINT}) {
        const QString url = s.settings_.value(key);
        if (!url.isEmpty() && !isHttpUrl(url)) {
            s.error_ = QStringLiteral("%1 must be an http or https address, not \"%2\"").arg(key, url);
            return s;
        }
    }
    if (!s.settings_.value(SAMPLE_DATE).isEmpty() && !s.sampleDate().isValid()) {
        s.error_ = QStringLiteral("--date wants an ISO date (2025-07-17 or 2025-07-17T09:00:00Z), not \"%1\"")
                       .arg(s.settings_.value(SAMPLE_DATE));
        return s;
    }
    // The sample championship keeps its own store, so it never mixes with a real server's.
    if (s.settings_.value(DATA_DIR).isEmpty())
        s.settings_.set(DATA_DIR, s.usesSampleServer() ? defaultDataDir() + QStringLiteral("/sample")
                                                       : defaultDataDir());
    return s;
}

} // namespace fenmark
