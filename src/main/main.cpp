/*
 * Starts the program in one of two modes that share most of their setup: a scripted headless run
 * on virtual time, or a window on real time. Arguments become settings, the display is checked,
 * the script is parsed, the sample server is started if needed, and then the platform gets its
 * services and the app is built on it. The order matters because each stage feeds the next: the
 * server writes its addresses into the settings before they are applied to the platform. Locals
 * are destroyed in reverse, so the server and the Qt application outlive the platform.
 */
#include "app/App.h"
#include "feedserver/FeedServer.h"
#include "main/AppSettings.h"
#include "main/AppWindow.h"
#include "main/DisplayCheck.h"
#include "main/EmbeddedFeedServer.h"
#include "main/HeadlessRunner.h"
#include "main/ScriptParser.h"
#include "main/WindowOrientation.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "platform/analytics/MeasurementProtocolTransport.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/device/DesktopBrowser.h"
#include "platform/device/RecordingBrowser.h"
#include "platform/device/ScriptedOrientation.h"
#include "platform/log/DebugLog.h"
#include "platform/media/EngineModuleBackend.h"
#include "platform/net/QtNetworkBackend.h"
#include "platform/store/JsonFileStore.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <exception>
#include <memory>

using namespace fenmark;

namespace {

// The other failures end with 1, including a script with a bad line; a script that cannot be read
// at all counts as a usage error.
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_NO_DISPLAY = 3;

// Goes to stderr because stdout may be carrying a dump that another program reads.
void say(const QString& line) {
    std::fprintf(stderr, "fenmark: %s\n", qPrintable(line));
}

// The name "-" reads standard input, the counterpart of "-" in the dump command. On failure the
// text is left unchanged and the error holds the reason.
bool readScript(const QString& name, QString& text, QString& error) {
    QFile f;
    bool opened = name == QLatin1String("-") ? f.open(stdin, QIODevice::ReadOnly)
                                             : (f.setFileName(name), f.open(QIODevice::ReadOnly));
    if (!opened) {
        error = QStringLiteral("cannot read script %1: %2").arg(name, f.errorString());
        return false;
    }
    text = QString::fromUtf8(f.readAll());
    return true;
}

// The desktop's services. Headless runs never open a real browser, and the phone is turned by the
// script; in the window Ctrl+arrows turn it (see WindowOrientation).
void installServices(rt::Platform& platform, const AppSettings& settings) {
    auto log = std::make_shared<rt::DebugLog>();
    platform.setLog(log);
    // The store's callback holds the log weakly, so it does not prolong the log's life; a line
    // that arrives after the log is gone is dropped.
    std::weak_ptr<rt::DebugLog> weakLog = log;
    platform.setStore(std::make_shared<rt::JsonFileStore>(settings.settings().value(AppSettings::DATA_DIR),
                                                          [weakLog](const QString& line) {
                                                              if (auto l = weakLog.lock())
                                                                  l->write(line);
                                                          }));
    // The backend gets a plain pointer to the scheduler, which the platform owns, so it must not
    // use it once the platform is gone.
    platform.setNetwork(std::make_shared<rt::QtNetworkBackend>(&platform.scheduler()));
    // Hits leave the phone only when an account is configured; otherwise they are only recorded.
    if (!settings.settings().value(QStringLiteral("gaTrackingCode")).isEmpty())
        platform.setAnalytics(std::make_shared<rt::MeasurementProtocolTransport>(&platform.scheduler()));
    else
        platform.setAnalytics(std::make_shared<rt::RecordingAnalytics>());
    // Videos, live streams and the radio play on the real engine in the window and headless alike
    // (mediaAudio=off keeps it from the sound device; without one the picture plays alone). The
    // engine is a module beside the program, loaded on the first play.
    platform.setMedia(std::make_shared<rt::EngineModuleBackend>(rt::EngineModuleBackend::besideExecutable(),
                                                                platform.settings()));
    if (settings.headless())
        platform.setBrowser(std::make_shared<rt::RecordingBrowser>());
    else
        platform.setBrowser(std::make_shared<rt::DesktopBrowser>());
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    AppSettings settings = AppSettings::fromArguments(args);
    if (!settings.ok()) {
        say(settings.error());
        return EXIT_USAGE;
    }
    if (settings.help()) {
        std::fputs(qPrintable(AppSettings::usage()), stdout);
        return 0;
    }

    // Qt reads this variable while the application object is being constructed, so it has to be
    // set before that. It also replaces a platform chosen in the environment, and lets a headless
    // run skip the display check.
    if (settings.headless()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (!DisplayCheck::displayAvailable()) {
        std::fprintf(stderr, "%s\n", qPrintable(DisplayCheck::noDisplayMessage()));
        return EXIT_NO_DISPLAY;
    }
    // Qt keeps references to argc and argv for as long as the application lives, so they are
    // captured by reference and not copied into the lambda.
    auto gui = DisplayCheck::guardPlatformStart([&] { return std::make_unique<QGuiApplication>(argc, argv); },
                                                EXIT_NO_DISPLAY);
    QCoreApplication::setApplicationName(QStringLiteral("fenmark"));

    // The whole script is checked before anything starts.
    std::vector<ScriptCommand> commands;
    if (settings.headless()) {
        QString text, error;
        if (!readScript(settings.script(), text, error)) {
            say(error);
            return EXIT_USAGE;
        }
        ScriptParser::Result parsed = ScriptParser::parse(text);
        if (!parsed.ok()) {
            // The parser's message already begins with "script:LINE:", so it is printed without
            // the program prefix that say() adds.
            std::fprintf(stderr, "%s\n", qPrintable(parsed.error));
            return 1;
        }
        commands = std::move(parsed.commands);
    }

    // Declared ahead of the platform so that it is still serving while the platform and its
    // network backend are torn down. If the sample is not used it stays unstarted and server()
    // returns null.
    EmbeddedFeedServer sample;
    if (settings.usesSampleServer()) {
        QString error, warning;
        if (!sample.start(settings.settings(), QCoreApplication::applicationDirPath(), error, warning)) {
            say(error);
            return 1;
        }
        if (!warning.isEmpty())
            say(warning);
    }

    const QSize size = settings.windowSize();
    rt::Platform platform(settings.headless() ? rt::Scheduler::Virtual : rt::Scheduler::Real, size.width(),
                          size.height());
    // Comes after the sample server's start, which may have put the feed and poll addresses into
    // these settings.
    settings.applyTo(platform.settings());
    installServices(platform, settings);
    // Headless turns name orientations; the window's keys stand the phone in a position.
    auto scripted = std::make_shared<rt::ScriptedOrientation>();
    // Stays null in a headless run; the window branch below can use it unchecked because headless
    // runs have returned by then.
    std::unique_ptr<WindowOrientation> windowOrientation;
    if (settings.headless()) {
        platform.setOrientation(scripted);
    } else {
        windowOrientation = std::make_unique<WindowOrientation>();
        platform.setOrientation(windowOrientation->source());
    }
    // The clock is set before the app is built, so the app starts at the sample date. A leading
    // "now" in a script runs later and overrides it.
    if (const QDateTime base = settings.sampleDate(); base.isValid())
        platform.scheduler().setWallTime(base);

    HeadlessRunner::Hooks hooks;
    // The lambda shares ownership of the orientation source, so the hook stays valid however long
    // it is kept.
    hooks.rotate = [scripted](const QString& name) { scripted->setFromScript(name); };
    // Without a sample server the hook stays empty and the runner sets just the platform's clock.
    // The raw pointer is fine to hold because the server outlives the runner.
    if (feedserver::FeedServer* server = sample.server())
        hooks.now = [server](const QDateTime& t) { server->setNow(t); };

    // A fault while the app starts or runs ends this run with a message, not an abort.
    try {
        if (settings.headless()) {
            HeadlessRunner runner(
                platform, [](rt::Platform& p) { return std::static_pointer_cast<void>(std::make_shared<App>(p)); },
                hooks);
            QTextStream out(stdout), err(stderr);
            return runner.run(commands, out, err);
        }

        auto app = std::make_unique<App>(platform);
        int rc = 0;
        {
            // The inner block destroys the window before the app is reset, so the window never
            // faces a platform whose app has gone. The scheduler starts after the window is shown,
            // and exec() blocks until the event loop ends.
            AppWindow window(platform, [&](AppWindow::Position p) { windowOrientation->turn(p); });
            window.show();
            platform.scheduler().start();
            rc = gui->exec();
        }
        app.reset();
        return rc;
    } catch (const std::exception& e) {
        say(QStringLiteral("the app failed: %1").arg(QString::fromLocal8Bit(e.what())));
        return 1;
    }
}
