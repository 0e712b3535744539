// Playback through the real app, headless, with the real media engine: the sample's videos over
// the sample feed server, its live rows on the loopback media fixture.
#include "PlaybackScenes.h"

#include <QDir>

using namespace playback;

namespace {

// Each test chains taps, waits, dumps and shots into one script, hands it to run() or to an AppRun
// of its own, and judges the app afterwards by its dumps, its pictures and the servers' logs.
// SetUp must have filled env and started the server before that, as both go into the app's start.
// gtest makes a new fixture object for each test, so the data and shot folders are not shared
// between tests, but two runs in one test share them.
class Playback : public ::testing::Test {
protected:
    QHash<QString, QString> env;
    FeedServerProcess server;
    QTemporaryDir data, shots;

    void SetUp() override {
        env = fixtureEnv();
        // A skip in SetUp also keeps the test body from running, so a machine without the media
        // fixture reports skipped tests and not failures.
        if (env.isEmpty())
            GTEST_SKIP() << "media fixture not running: start it with scripts/media-fixture start";
        // A fatal failure here stops the test before its body, which is why the tests use places()
        // without looking at its problem again.
        ASSERT_TRUE(places().problem.isEmpty()) << places().problem.toStdString();
        // Set before the server is started; the lines this option adds to the server's output are
        // what rangeRequestsPastStart() counts.
        server.options << QStringLiteral("--log-clips");
        ASSERT_TRUE(serveAt(server, sampleRoot()));
    }
    // The same name gives the same path, so a test names a shot once in the script and again when
    // it loads the picture.
    QString shot(const QString& name) const { return shots.filePath(name + QStringLiteral(".png")); }
    // Blocks until the app has ended. A failed run is a non-fatal failure here and still returns
    // what the app left, so callers must assert the number of dumps before they index them.
    std::unique_ptr<AppRun> run(const Script& s, QStringList extra = {}) {
        auto r = std::make_unique<AppRun>();
        r->start(s.text, data.path(), env, server.appOptions() + shortMediaTimeouts() + extra);
        EXPECT_TRUE(r->finish()) << "exit " << r->exitCode << "\n" << r->err.right(3000).toStdString();
        return r;
    }
};

// For failure messages: takes the -1 of a part that was not found, and cuts a long subtree at 4000
// characters.
std::string show(const Tree& t, int i) { return i < 0 ? std::string("(none)") : t.subtree(i).left(4000).toStdString(); }

// The played time and the length a control bar shows, in seconds.
struct Times {
    // Empty when the text holds no such time, so callers test each one before they read it.
    std::optional<int> played, length;
};
Times timesOf(const QString& text) {
    Times t;
    t.played = firstTimeCode(text);
    const qsizetype slash = text.indexOf('/');
    // The search for the length starts behind the slash, so it cannot find the played time again:
    // in "0:05 / 1:30" the slash is at index 5 and the search begins at 6. Without a slash the
    // length stays empty.
    if (slash >= 0)
        t.length = firstTimeCode(text.mid(slash + 1));
    return t;
}

// The picture of an open overlay shows the test pattern, turned with the overlay.
void expectPattern(const Tree& t, const QString& shotFile, const char* when,
                   const std::vector<PatternPoint>& pattern = testCardBars()) {
    const Overlay o(t);
    const int s = o.surface();
    // A fatal failure leaves only this helper, not the test that called it, and it keeps a
    // negative index from reaching t.at() below.
    ASSERT_GE(s, 0) << when << ": no picture in the player\n" << t.subtree(0).left(6000).toStdString();
    EXPECT_TRUE(tall(t.at(s).rect)) << when << ": the picture is not turned: " << t.at(s).line.toStdString();
    const QImage image(shotFile);
    // The points are looked up inside the rectangle taken from the dump, so dump and shot have to
    // come from the same layout, one right after the other in the script.
    const QStringList bad = patternMismatches(image, t.at(s).rect, true, pattern);
    EXPECT_TRUE(bad.isEmpty()) << when << ": the shot does not show the test pattern in "
                               << t.at(s).line.toStdString() << ": " << bad.join("; ").toStdString();
}

// Seek requests the feed server logged ("clip PATH bytes=N-" for a Range that does not start at 0).
int rangeRequestsPastStart(const QString& log) {
    // The first digit must be 1 to 9: "bytes=5000-" counts, while "bytes=0-", which a player may
    // send just to open the clip, does not.
    static const QRegularExpression re(QStringLiteral("bytes=([1-9]\\d*)-"));
    int n = 0;
    for (auto it = re.globalMatch(log); it.hasNext(); it.next())
        ++n;
    return n;
}

TEST_F(Playback, AVideoOpensTurnedWithItsTitleAndPlaysTheTestPattern) {
    const Places& p = places();
    auto r = run(p.toVideos().tap(p.firstVideoPlay).wait(6000).dump().shot(shot("first")).wait(2500).dump());
    // The first dump and the shot describe the same moment; the second dump comes 2.5 seconds
    // later and serves only to show that the time moves.
    const QStringList dumps = r->dumps();
    ASSERT_EQ(dumps.size(), 2) << r->out.left(3000).toStdString();
    const Tree first(dumps[0]), later(dumps[1]);
    const Overlay o(first), o2(later);

    const int title = o.title();
    ASSERT_GE(title, 0) << "no header with a title\n" << dumps[0].left(6000).toStdString();
    EXPECT_EQ(first.at(title).text, p.firstVideoTitle);
    EXPECT_TRUE(tall(first.at(title).rect)) << "the header is not turned: " << first.at(title).line.toStdString();
    EXPECT_GE(o.done(), 0);
    expectPattern(first, shot("first"), "after six seconds");

    // The times are whole seconds, so the gap between the dumps has to be well over one second for
    // a playing video to show a greater number.
    const Times t1 = timesOf(o.timeText()), t2 = timesOf(o2.timeText());
    ASSERT_TRUE(t1.played && t2.played) << o.timeText().toStdString() << " then " << o2.timeText().toStdString();
    EXPECT_GT(*t2.played, *t1.played) << "the time stands: " << o.timeText().toStdString() << " then "
                                       << o2.timeText().toStdString();
    EXPECT_TRUE(t1.length && *t1.length > 0) << o.timeText().toStdString();
}

// Takes two runs: the first only learns where the bar's parts lie, the second taps and drags at
// those places. This holds as long as both runs open the same video in the same way.
TEST_F(Playback, PauseHoldsThePictureTheHandleSeeksAndDoneLeavesThePageAsItWas) {
    const Places& p = places();
    // Where the bar's parts are: a first run to the same moment.
    auto look = run(p.toVideos().tap(p.firstVideoPlay).wait(5000).dump());
    ASSERT_EQ(look->dumps().size(), 1);
    const Tree seen(look->dumps()[0]);
    const Overlay so(seen);
    const int pause = so.barPart(QStringLiteral("pauseButton"));
    // The place is needed already now, because the second run taps it later, when the pause has
    // brought the button up.
    const int play = so.barPart(QStringLiteral("playButton"), false); // hidden while playing
    const int played = so.scrubPart(QStringLiteral("currentProgress"));
    const int handle = so.scrubPart(QStringLiteral("handle"));
    const int track = so.scrubPart(QStringLiteral("background"));
    const int done = so.done();
    // All six indices are checked before one of them is used to read a rectangle or a centre.
    ASSERT_TRUE(pause >= 0 && play >= 0 && played >= 0 && handle >= 0 && track >= 0 && done >= 0) << show(seen, so.bar());
    ASSERT_GE(so.surface(), 0);
    const QRect video = seen.at(so.surface()).rect;
    const QRect progress = seen.at(played).rect, knob = seen.at(handle).rect, bar = seen.at(track).rect;
    ASSERT_TRUE(tall(bar)) << "the scrub bar is not turned: " << seen.at(track).line.toStdString();

    // The bar runs down the turned stage: a tap halfway along the part played seeks back there, and
    // the handle then lies just below the tap; dragged from there to four fifths of the track it seeks on.
    const QPoint tapAt(knob.center().x(), progress.top() + progress.height() / 2);
    // Half a handle's height below the tap is about the middle of the handle: with a handle 20
    // high the press lands 10 below the tap.
    const QPoint press(tapAt.x(), tapAt.y() + knob.height() / 2);
    // Multiplied before it is divided, to lose less to integer rounding: a track 503 high gives
    // 402, where 503 / 5 * 4 would give 400. With the top at 100 the release is then at 502.
    const QPoint release(tapAt.x(), bar.top() + bar.height() * 4 / 5);
    // Marked before the second run starts, so that since() leaves out what earlier runs wrote to
    // the same log.
    const LogMark nginx(rigDir(env) + QStringLiteral("/logs/error.log"));
    // Both seeks are made while the video is paused, so a changed time comes from the seek and not
    // from playing on. The seven dumps are, in order: the page before, paused, still paused, after
    // the tap, after the drag, playing again, and after Done.
    auto r = run(p.toVideos()
                     .dump()
                     .tap(p.firstVideoPlay)
                     .wait(5000)
                     .tap(seen.centre(pause))
                     .wait(1000)
                     .dump()
                     .shot(shot("paused1"))
                     .wait(2000)
                     .shot(shot("paused2"))
                     .dump()
                     .tap(tapAt)
                     .wait(1500)
                     .dump()
                     .drag(press, release, 600)
                     .wait(1500)
                     .dump()
                     .tap(seen.centre(play))
                     .wait(2000)
                     .dump()
                     .tap(seen.centre(done))
                     .wait(1500)
                     .dump());
    const QStringList d = r->dumps();
    ASSERT_EQ(d.size(), 7) << r->out.left(3000).toStdString();
    const Tree before(d[0]), paused(d[1]), stillPaused(d[2]), tapped(d[3]), dragged(d[4]), resumed(d[5]), after(d[6]);

    // Pause: the play button shows, the time and the picture hold.
    const Overlay po(paused), po2(stillPaused);
    EXPECT_GE(po.barPart(QStringLiteral("playButton")), 0) << show(paused, po.bar());
    EXPECT_LT(po.barPart(QStringLiteral("pauseButton")), 0);
    // Two seconds lie between these dumps, enough for a running clock to change the text.
    EXPECT_EQ(po.timeText(), po2.timeText());
    const QImage a(shot("paused1")), b(shot("paused2"));
    ASSERT_FALSE(a.isNull() || b.isNull());
    // Needed beside the comparison below, since two black pictures would be equal as well.
    EXPECT_TRUE(patternMismatches(a, video, true).isEmpty()) << "the paused picture is not the pattern";
    // Only the video's rectangle counts, so a change elsewhere on the screen does not fail the
    // test.
    EXPECT_EQ(differingPixels(a, b, video), 0) << "the picture moved while paused";

    // The tap went back, the drag forward past anything the play time explains.
    const Times atPause = timesOf(po.timeText());
    const Times back = timesOf(Overlay(tapped).timeText());
    const Times on = timesOf(Overlay(dragged).timeText());
    const Times playing = timesOf(Overlay(resumed).timeText());
    ASSERT_TRUE(atPause.played && atPause.length && back.played && on.played && playing.played)
        << po.timeText().toStdString() << " | " << Overlay(tapped).timeText().toStdString() << " | "
        << Overlay(dragged).timeText().toStdString();
    EXPECT_LT(*back.played, *atPause.played) << "the track tap did not seek back";
    // The drag aims at four fifths and is accepted from three fifths: in a video of 30 seconds it
    // aims at 24 and passes from 18, far beyond the few seconds played before the pause.
    EXPECT_GE(*on.played, *atPause.length * 3 / 5) << "the drag did not seek on: " << Overlay(dragged).timeText().toStdString();
    // Equal is enough: the shown second may not have changed yet after the seek.
    EXPECT_GE(*playing.played, *on.played) << "playing again after the seek";
    const QString serverLog = server.output();
    // The seek may show up at either server, so the feed server's ranges and the lines in the
    // fixture's log are added up and one in total is enough.
    const int seeks = rangeRequestsPastStart(serverLog) + int(nginx.since().count(QStringLiteral("seek: offset=")));
    EXPECT_GE(seeks, 1) << "no seek reached a server\n" << serverLog.right(2000).toStdString();

    // Done: the overlay goes and the page below is as it was.
    EXPECT_LT(Overlay(after).done(), 0);
    EXPECT_LT(after.find(QStringLiteral("VideoView")), 0);
    // Compared as a plain truth value, so that a failure prints the difference and not two whole
    // pages.
    EXPECT_TRUE(pageOf(d[6]) == pageOf(d[0])) << "the page below is not as it was:\n"
                                              << dumpDifference(pageOf(d[0]), pageOf(d[6]));
}

// The live row of the sample plays the fixture's live application.
TEST_F(Playback, TheLiveStreamPlaysTheFixturesLiveApplicationWithItsPicture) {
    const Places& p = places();
    // Taken before the app starts, so a play request from an earlier test cannot satisfy the check
    // below.
    const LogMark hooks(rigDir(env) + QStringLiteral("/logs/access.log"));
    auto r = run(p.toRiziDidu().tap(p.liveVideoPlay).wait(7000).dump().shot(shot("live")));
    ASSERT_EQ(r->dumps().size(), 1);
    const Tree t(r->dumps()[0]);
    EXPECT_GE(Overlay(t).done(), 0) << "no overlay\n" << r->dumps()[0].left(8000).toStdString();
    // The picture alone would not tell where it came from; the request in the access log ties it
    // to the live application.
    EXPECT_TRUE(hooks.since().contains(QStringLiteral("/hook/play?app=live"))) << "the live application was not asked";
    expectPattern(t, shot("live"), "live");
}

// The radio: the tone of the fixture's radio stream reaches the sound server, and no picture shows.
TEST_F(Playback, TheRadioPlaysItsToneWithoutAPicture) {
    const Places& p = places();
    // run() cannot be used here: it returns only when the app has ended, while the recorder needs
    // the process id of an app that is still playing. The nine-second wait in the script keeps the
    // app up meanwhile.
    AppRun r;
    r.start(p.toLiveAudio().tap(p.radioPlay).wait(9000).dump().shot(shot("radio")).text, data.path(), env,
            server.appOptions() + shortMediaTimeouts());
    const std::vector<int16_t> sound = SoundRecorder::record(r.pid(), env, 4000);
    ASSERT_TRUE(r.finish()) << r.err.right(3000).toStdString();
    ASSERT_GT(sound.size(), size_t(SoundRecorder::RATE / 2)) << "the app played no sound stream\n" << r.err.right(2000).toStdString();
    const ToneBlocks tone = toneBlocks(sound, SoundRecorder::RATE, 440);
    // Has to stand beside the next check, which silence would pass: with no sounding block it
    // reads 0 >= 0.
    EXPECT_GE(tone.sounding, 5) << "silence: rms " << SoundRecorder::rms(sound);
    // A fifth of the sounding blocks may miss the tone: of 30, at least 24 must carry it.
    EXPECT_GE(tone.toned, tone.sounding * 4 / 5) << "no 440 Hz tone in " << tone.sounding << " tenths of a second of sound";

    ASSERT_EQ(r.dumps().size(), 1);
    const Tree t(r.dumps()[0]);
    EXPECT_GE(Overlay(t).done(), 0) << "no overlay";
    EXPECT_LT(Overlay(t).surface(), 0) << "a picture shows";
    // The player's area shows its background, not the bars the radio stream's video would show.
    const int player = t.find(QStringLiteral("AMSPlayer"), {}, -1, true);
    ASSERT_GE(player, 0) << r.dumps()[0].left(6000).toStdString();
    const QImage image(shot("radio"));
    // The pattern check turned round: here many points have to differ, as a few mismatches could
    // also come from a pattern that is showing.
    EXPECT_GE(patternMismatches(image, t.at(player).rect, true).size(), 10);
}

TEST_F(Playback, AHoleVideoPlaysFromTheCourseTab) {
    const Places& p = places();
    auto r = run(p.toHole().tap(p.holeVideo).wait(6000).dump().shot(shot("hole")).wait(2000).dump());
    ASSERT_EQ(r->dumps().size(), 2);
    const Tree t(r->dumps()[0]), later(r->dumps()[1]);
    // This clip carries other bars than the default of expectPattern(), so they are named here.
    expectPattern(t, shot("hole"), "hole video", smpteBars());
    const Times t1 = timesOf(Overlay(t).timeText()), t2 = timesOf(Overlay(later).timeText());
    ASSERT_TRUE(t1.played && t2.played) << Overlay(t).timeText().toStdString();
    // Two seconds of playing lie between the dumps, so a video that stands still on a correct
    // picture fails here.
    EXPECT_GT(*t2.played, *t1.played);
}

} // namespace
