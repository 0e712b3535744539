// The player's error panel through the real app, each from a real fault of the loopback media
// fixture, and the overlay closing cleanly after it.
#include "PlaybackScenes.h"

using namespace playback;

namespace {

// A fault, for the video rows (an address for them) or for the live rows (the application the
// feed server points them at, the live player's error panel).
struct Fault {
    const char* name;
    std::function<QString(const QHash<QString, QString>&, const QString& folder)> address;
    const char* message;
    bool live = false;
};
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

// A dump cuts long texts, ending them with "...": the shown part must begin the whole.
bool showsText(const QString& shown, const QString& whole) {
    return shown == whole || (shown.endsWith(QStringLiteral("...")) && shown.size() > 10 && whole.startsWith(shown.chopped(3)));
}

// The sample with every on-demand video row pointing at one address.
void pointVideosAt(SampleCopy& copy, const QString& address) {
    QFile f(QDir(copy.root()).filePath(QStringLiteral("videos.xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(f.readAll());
    f.close();
    static const QRegularExpression content(QStringLiteral("(<media:content url=\")[^\"]*\""));
    const QString escaped = address.toHtmlEscaped();
    xml.replace(content, QStringLiteral("\\1") + escaped + QStringLiteral("\""));
    ASSERT_TRUE(xml.contains(escaped));
    ASSERT_EQ(copy.replace(QStringLiteral("videos.xml"), xml.toUtf8()), 1);
}

class PlaybackFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(PlaybackFaults, ShowTheErrorPanelAndTheOverlayClosesAfterIt) {
    NEED_PLAYBACK_FIXTURE(env);
    const Places& p = places();
    ASSERT_TRUE(p.problem.isEmpty()) << p.problem.toStdString();
    const QPoint done = videoDone(env);
    ASSERT_FALSE(done.isNull()) << "no Done in the overlay of the sample's first video";
    FolderServer descriptions;
    ASSERT_TRUE(descriptions.start());
    // Well-formed up to a tag that never closes.
    ASSERT_TRUE(descriptions.put(QStringLiteral("bad.smil"),
                                 "<smil><head><meta base=\"rtmp://127.0.0.1:19350/vod/\"/></head><body><switch>"
                                 "<video src=\"mbr/clip_200.mp4\" system-bitrate=\"200000\"></switch></body>"));
    const Fault& f = GetParam();
    SampleCopy copy;
    const QString address = f.address(env, descriptions.base);
    FeedServerProcess server;
    if (f.live)
        server.options << QStringLiteral("--live") << address;
    else
        pointVideosAt(copy, address);
    ASSERT_TRUE(serveAt(server, copy.root()));
    QTemporaryDir data;
    AppRun r;
    const Script open = f.live ? p.toRiziDidu().dump().tap(p.liveVideoPlay) : p.toVideos().dump().tap(p.firstVideoPlay);
    r.start(Script(open).wait(15000).dump().tap(done).wait(1500).dump().text, data.path(), env,
            server.appOptions() + shortMediaTimeouts());
    ASSERT_TRUE(r.finish()) << r.err.right(3000).toStdString();
    const QStringList d = r.dumps();
    ASSERT_EQ(d.size(), 3) << r.out.left(2000).toStdString();
    const Tree shown(d[1]);
    const QString panel = Overlay(shown).error();
    EXPECT_TRUE(showsText(panel, QStringLiteral("ERROR\n\n") + QLatin1String(f.message)))
        << "panel: \"" << panel.toStdString() << "\" for " << address.toStdString() << "\n"
        << d[1].left(8000).toStdString();
    EXPECT_GE(Overlay(shown).done(), 0) << "no overlay";
    EXPECT_TRUE(pageOf(d[2]) == pageOf(d[0])) << "the page is not as it was after Done:\n"
                                              << dumpDifference(pageOf(d[0]), pageOf(d[2]));
}

QString onPort(const QHash<QString, QString>& e, const char* key) {
    return QStringLiteral("rtmp://127.0.0.1:%1/vod/clip.mp4").arg(e.value(QLatin1String(key)));
}

INSTANTIATE_TEST_SUITE_P(
    Fixture, PlaybackFaults,
    ::testing::Values(
        Fault{"MissingStream",
              [](auto& e, auto&) { return e.value(QStringLiteral("RIG_RTMP")) + QStringLiteral("/vod/nosuch.mp4"); },
              "The file could not be found on the server"},
        Fault{"RefusedConnection", [](auto& e, auto&) { return onPort(e, "RIG_CLOSED_PORT"); },
              "Timed-out trying to establish a connection to the server"},
        Fault{"StalledConnection", [](auto& e, auto&) { return onPort(e, "RIG_STALL_PORT"); },
              "Timed-out trying to establish a connection to the server"},
        Fault{"BadSmil", [](auto&, const QString& folder) { return folder + QStringLiteral("/bad.smil"); },
              "The XML returned was invalid and could not be parsed"},
        // The live rows on the on-demand application: no file of the stream's name there.
        Fault{"LiveMissingStream", [](auto& e, auto&) { return e.value(QStringLiteral("RIG_RTMP")) + QStringLiteral("/vod"); },
              "The file could not be found on the server", true},
        Fault{"LiveRefusedConnection",
              [](auto& e, auto&) { return QStringLiteral("rtmp://127.0.0.1:%1/live").arg(e.value(QStringLiteral("RIG_CLOSED_PORT"))); },
              "Timed-out trying to establish a connection to the server", true}),
    [](const ::testing::TestParamInfo<Fault>& i) { return std::string(i.param.name); });

} // namespace
