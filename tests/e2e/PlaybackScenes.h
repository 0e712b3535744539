#pragma once
// The app's pages that lead to a player, found once by dumps of the sample, and the overlay's parts
// found in a dump.
#include "PlaybackHarness.h"

#include <QDateTime>
#include <QMap>

namespace playback {

// The runs' moment: today at noon at the venue (UTC+1), inside every broadcast window of the
// sample's live video and radio, for the app's clock and the feed server's.
inline QString playbackNow() {
    return QDateTime(QDateTime::currentDateTimeUtc().date(), QTime(11, 0), Qt::UTC).toString(Qt::ISODate);
}

// The start of every run: the app's clock set, the splash over.
inline Script startRun() { return Script().add(QStringLiteral("now ") + playbackNow()).wait(4500); }

// The sample feed server (or a copy of its folder) at the runs' moment.
inline bool serveAt(FeedServerProcess& server, const QString& root) {
    server.options << QStringLiteral("--now") << playbackNow();
    return server.start(root);
}

// Tap positions of the sample's pages, read from dumps of one walk through them.
struct Places {
    QPoint riziDidu, liveVideo, liveAudio, videos, course, holes;
    QPoint firstVideoPlay, liveVideoPlay, radioPlay, firstHole, holeVideo;
    QString firstVideoTitle;
    QString problem; // why a place was not found
    QString videosDump; // the video list as the walk saw it

    // The walk's scripts, kept so that every run reaches a page the same way.
    Script toRiziDidu() const { return startRun().tap(riziDidu).wait(1500); }
    Script toVideos() const { return toRiziDidu().tap(videos).wait(2500); }
    Script toLiveAudio() const { return toRiziDidu().tap(liveAudio).wait(2000); }
    Script toHole() const {
        return startRun().tap(course).wait(1500).tap(holes).wait(2000).tap(firstHole).wait(4000);
    }
};

inline QString sampleRoot() { return QStringLiteral(FENMARK_SOURCE_DIR "/sample"); }

inline QPoint centreOf(const Tree& t, const QString& type, const QString& name, int under, QString& problem,
                       const char* what) {
    const int i = t.find(type, name, under, true);
    if (i < 0) {
        problem += QStringLiteral("no %1; ").arg(QLatin1String(what));
        return {};
    }
    return t.centre(i);
}

inline const Places& places() {
    static const Places p = [] {
        Places r;
        FeedServerProcess server;
        QTemporaryDir data;
        if (!serveAt(server, sampleRoot())) {
            r.problem = QStringLiteral("the sample feed server did not start");
            return r;
        }
        auto walk = [&](const Script& s) {
            AppRun run;
            run.start(s.text, data.path(), {}, server.appOptions() + QStringList{QStringLiteral("--set"), QStringLiteral("mediaAudio=off")});
            run.finish();
            const QStringList d = run.dumps();
            return d.isEmpty() ? Tree(QString()) : Tree(d.back());
        };
        r.riziDidu = QPoint(180, 40);
        const Tree start = walk(startRun().dump());
        r.riziDidu = centreOf(start, QStringLiteral("TabItem"), QStringLiteral("RiziDidu"), -1, r.problem, "RiziDidu tab");
        r.course = centreOf(start, QStringLiteral("TabItem"), QStringLiteral("Course"), -1, r.problem, "Course tab");

        const Tree rizi = walk(r.toRiziDidu().dump());
        r.liveVideo = centreOf(rizi, QStringLiteral("SubNavItem"), QStringLiteral("Live Video"), -1, r.problem, "Live Video");
        r.liveAudio = centreOf(rizi, QStringLiteral("SubNavItem"), QStringLiteral("Live Audio"), -1, r.problem, "Live Audio");
        r.videos = centreOf(rizi, QStringLiteral("SubNavItem"), QStringLiteral("Videos"), -1, r.problem, "Videos");
        r.liveVideoPlay = centreOf(rizi, QStringLiteral("MovieClip"), QStringLiteral("play_button"),
                                   rizi.find(QStringLiteral("MovieClip"), QStringLiteral("live_video")), r.problem,
                                   "live video play button");

        const Tree videos = walk(r.toVideos().dump());
        r.videosDump = videos.subtree(videos.find(QStringLiteral("Sprite"), QStringLiteral("contentLayer")));
        const int segment = videos.find(QStringLiteral("VideoSegment"));
        r.firstVideoPlay = centreOf(videos, {}, QStringLiteral("playButton"), segment, r.problem, "video play button");
        const int description = videos.find(QStringLiteral("TextField"), QStringLiteral("descriptionText"), segment);
        if (description >= 0)
            r.firstVideoTitle = videos.at(description).text.section('\n', 0, 0);

        const Tree audio = walk(r.toLiveAudio().dump());
        r.radioPlay = centreOf(audio, {}, QStringLiteral("playBtn"), audio.find(QStringLiteral("VideoLiveScreen")), r.problem,
                               "radio play button");

        const Tree holes = walk(startRun().tap(r.course).wait(1500).dump());
        r.holes = centreOf(holes, QStringLiteral("SubNavItem"), QStringLiteral("Holes"), -1, r.problem, "Holes");
        const Tree list = walk(startRun().tap(r.course).wait(1500).tap(r.holes).wait(2000).dump());
        r.firstHole = centreOf(list, QStringLiteral("News_Segment"), QStringLiteral("The 1st"), -1, r.problem, "first hole");
        const Tree hole = walk(r.toHole().dump());
        r.holeVideo = centreOf(hole, {}, QStringLiteral("videoButton"), hole.find(QStringLiteral("CourseHoleStats")), r.problem,
                               "hole video button");
        return r;
    }();
    return p;
}

// The overlay's parts in one dump.
struct Overlay {
    const Tree& t;
    explicit Overlay(const Tree& tree) : t(tree) {}

    int title() const { return t.find(QStringLiteral("TextField"), QStringLiteral("titleText"), header(), true); }
    int header() const {
        const int done = t.find({}, QStringLiteral("doneBtn"), -1, true);
        return done < 0 ? -1 : t.at(done).parent;
    }
    int done() const { return t.find({}, QStringLiteral("doneBtn"), -1, true); }
    // The multi-bitrate player's control bar, and a part of it.
    int bar() const { return t.find(QStringLiteral("ControlbarView"), {}, -1, true); }
    int barPart(const QString& name, bool shownOnly = true) const {
        const int b = t.find(QStringLiteral("ControlbarView"));
        return b < 0 ? -1 : t.find({}, name, b, shownOnly);
    }
    int scrub() const { return t.find(QStringLiteral("ScrubBarView")); }
    int scrubPart(const QString& name) const {
        const int s = scrub();
        return s < 0 ? -1 : t.find({}, name, s);
    }
    QString timeText() const {
        const int i = scrubPart(QStringLiteral("timeDisplay"));
        return i < 0 ? QString() : t.at(i).text;
    }
    // The decoded picture shown: the bitmap of the multi-bitrate player's video view or of the live
    // player's media component.
    int surface() const {
        for (const char* holder : {"VideoView", "CdnMediaComponent"}) {
            const int view = t.find(QLatin1String(holder), {}, -1, true);
            if (view < 0)
                continue;
            for (int i = view + 1; i < int(t.nodes.size()) && t.within(i, view); ++i)
                if (t.at(i).type == QStringLiteral("Bitmap") && t.shown(i) && !t.at(i).bitmap.isEmpty())
                    return i;
        }
        return -1;
    }
    // The error panel's message, where one is shown.
    QString error() const {
        for (int i = 0; i < int(t.nodes.size()); ++i)
            if (t.at(i).text.startsWith(QStringLiteral("ERROR\n")) && t.shown(i))
                return t.at(i).text;
        return {};
    }
};

// Done of the multi-bitrate player's overlay (the same for every video), found by opening the
// sample's first video once.
inline QPoint videoDone(const QHash<QString, QString>& env) {
    static const QPoint at = [&env] {
        FeedServerProcess server;
        QTemporaryDir data;
        if (!serveAt(server, sampleRoot()))
            return QPoint();
        AppRun run;
        run.start(places().toVideos().tap(places().firstVideoPlay).wait(3000).dump().text, data.path(), env,
                  server.appOptions() + QStringList{QStringLiteral("--set"), QStringLiteral("mediaAudio=off")});
        run.finish();
        if (run.dumps().isEmpty())
            return QPoint();
        const Tree t(run.dumps().back());
        const int done = Overlay(t).done();
        return done < 0 ? QPoint() : t.centre(done);
    }();
    return at;
}

// What a page shows, for a comparison before and after an overlay: the rows of its content and the
// tab bar, and whatever lies above the app (nothing, without an overlay). The scroller's bars are
// left out: the tap that opened the overlay lays them out, unseen.
inline QString pageOf(const QString& dump) {
    const Tree t(dump);
    QString page;
    const int app = t.find(QStringLiteral("Sprite"), QStringLiteral("appLayer"));
    for (const char* part : {"contentHolder", "navLayer"}) {
        const int i = t.find({}, QLatin1String(part), app);
        page += i < 0 ? QStringLiteral("(no %1)\n").arg(QLatin1String(part)) : t.subtree(i);
    }
    // The stage's own children after the app's: an overlay, a leftover of one.
    const int main = t.find(QStringLiteral("MainSwf"));
    for (int i = 0; i < int(t.nodes.size()); ++i)
        if (t.at(i).parent == main && i > app && t.at(i).name != QStringLiteral("debugText"))
            page += t.subtree(i);
    return page;
}

// A node turned a quarter: its bounds on the upright stage are taller than wide where the node
// itself is wider than tall.
inline bool tall(const QRect& r) { return r.height() > r.width(); }

} // namespace playback
