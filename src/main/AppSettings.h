#pragma once
#include "platform/Platform.h"

#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>

namespace fenmark {

// What the front end was asked to do, and the build settings the app reads through rt::Settings.
// Settings come from an INI file (default $XDG_CONFIG_HOME/fenmark/settings.ini, or --settings FILE);
// the command line overrides the file, and on the command line a later option wins over an earlier one.
class AppSettings {
public:
    // Keys of rt::Settings.
    static inline const QString CONFIG_FEED_URL = QStringLiteral("configFeedUrl");
    static inline const QString POLL_URL = QStringLiteral("pollUrl");
    static inline const QString GA_TRACKING_CODE = QStringLiteral("gaTrackingCode");
    static inline const QString GA_API_SECRET = QStringLiteral("gaApiSecret");
    static inline const QString GA_ENDPOINT = QStringLiteral("gaEndpoint");
    static inline const QString DATA_DIR = QStringLiteral("dataDir");
    static inline const QString SAMPLE_DATE = QStringLiteral("sampleDate");
    static inline const QString SAMPLE_DIR = QStringLiteral("sampleDir");
    // Read by the links page; checked here like the other addresses.
    static inline const QString WEBSITE_URL = QStringLiteral("dravellWebsiteUrl");

    // Reads the arguments (without the program name) and the settings file they name. On a bad
    // argument or an unreadable file, ok() is false and error() says why in one line.
    static AppSettings fromArguments(const QStringList& args);

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

    bool help() const { return help_; }
    bool headless() const { return headless_; }
    const QString& script() const { return script_; } // "-" = standard input
    QSize windowSize() const { return size_; }
    const QString& settingsFile() const { return settingsFile_; }

    // The merged build settings, dataDir resolved.
    const rt::Settings& settings() const { return settings_; }
    rt::Settings& settings() { return settings_; }
    // No configuration feed URL: the sample feed server runs in-process.
    bool usesSampleServer() const { return settings_.value(CONFIG_FEED_URL).isEmpty(); }
    // The sample server's base date (--date); invalid when not given.
    QDateTime sampleDate() const;

    // Copies every setting onto the platform.
    void applyTo(rt::Settings& target) const;

    // 2025-07-17 (midnight, local time) or an ISO date and time; invalid otherwise.
    static QDateTime parseIsoDate(const QString& s);
    static QString defaultSettingsFile();
    static QString defaultDataDir();
    static QString usage();

private:
    QString error_;
    bool help_ = false;
    bool headless_ = false;
    QString script_;
    QSize size_{480, 800};
    QString settingsFile_;
    rt::Settings settings_;
};

} // namespace fenmark
