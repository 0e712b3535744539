/*
 * Provokes real connection and stream faults on the fixture and checks the status codes and error
 * numbers the app gets to see. A table drives the first test: each row starts its fault on a fresh
 * Rig, then the loop waits for the expected events and compares. The other tests cover what the
 * backend remembers about a host and the order in which protocols and ports are tried, the latter
 * without any network.
 */
#include "MediaFixture.h"

using namespace rt;
using namespace mediatest;

namespace {

// One real fault of the fixture and what the connection and its stream must say about it.
struct Fault {
    const char* name;
    // Starts the fault and may itself block: playOn waits for the connection before it plays.
    std::function<void(Rig&, QHash<QString, QString>&)> run;
    // Matched from the front of the errors received. An empty list is stricter: then no error may
    // arrive at all.
    QList<int> errors;          // error numbers, in order
    QString connStatus;         // a code the connection must send ("" = none needed)
    QString streamStatus;       // a code the stream must send ("" = none needed)
    // Limit for the expected events, counted from when run has returned.
    int waitMs;
};

// Connects and plays only if that succeeded. After an error or 8 seconds without a connection it
// returns without playing, and the caller finds the reason in rig.errors. With an empty hostApp
// the name is a whole address, as the http rows use it.
void playOn(Rig& rig, const QString& hostApp, const QString& name, const QString& auth = {}) {
    rig.connect(hostApp, QStringLiteral("any"), auth);
    rig.waitFor([&] { return rig.connection->connected() || !rig.errors.isEmpty(); }, 8000);
    if (rig.connection->connected())
        rig.play(name);
}

} // namespace

TEST(EngineFaults, EachFaultGivesItsStatusAndErrorNumber) {
    NEED_FIXTURE(env);
    const QString rtmp = hostOf(env["RIG_RTMP"]);
    const QString fake = hostOf(env["RIG_FAKE"]);
    // Where a row names two statuses, both must arrive: the cut connection has to reach PLAY_START
    // before CONNECT_CLOSED counts as a cut in mid-play. A stream not found gives only a status
    // over RTMP, but a status and FILE_NOT_FOUND over http.
    const std::vector<Fault> faults = {
        {"refused port", [&](Rig& r, auto& e) { r.connect("127.0.0.1:" + e["RIG_CLOSED_PORT"] + "/vod"); },
         {MediaErrorEvent::TIME_OUT_CONNECTING}, NetStatusEvent::CONNECT_FAILED, "", 4000},
        {"stalling port", [&](Rig& r, auto& e) { r.connect("127.0.0.1:" + e["RIG_STALL_PORT"] + "/vod"); },
         {MediaErrorEvent::TIME_OUT_CONNECTING}, NetStatusEvent::CONNECT_FAILED, "", 8000},
        {"connect rejected by closing (token missing)", [&](Rig& r, auto&) { r.connect(rtmp + "/secure"); },
         {MediaErrorEvent::CONNECTION_REJECTED}, NetStatusEvent::CONNECT_REJECTED, "", 4000},
        {"connect rejected by status", [&](Rig& r, auto&) { r.connect(fake + "/reject"); },
         {MediaErrorEvent::CONNECTION_REJECTED}, NetStatusEvent::CONNECT_REJECTED, "", 4000},
        {"play rejected (stream token missing)",
         [&](Rig& r, auto&) { playOn(r, rtmp + "/secure", "clip.mp4", "token=good"); },
         {MediaErrorEvent::NETSTREAM_FAILED}, NetStatusEvent::CONNECT_SUCCESS, NetStatusEvent::PLAY_FAILED, 6000},
        {"missing stream", [&](Rig& r, auto&) { playOn(r, rtmp + "/vod", "nosuch.mp4"); },
         {}, NetStatusEvent::CONNECT_SUCCESS, NetStatusEvent::PLAY_STREAM_NOT_FOUND, 4000},
        {"missing stream by status", [&](Rig& r, auto&) { playOn(r, fake + "/vod", "nosuch"); },
         {}, NetStatusEvent::CONNECT_SUCCESS, NetStatusEvent::PLAY_STREAM_NOT_FOUND, 4000},
        {"idle time-out", [&](Rig& r, auto&) { r.connect(fake + "/idle"); },
         {}, NetStatusEvent::CONNECT_IDLE_TIMEOUT, "", 5000},
        {"cut connection", [&](Rig& r, auto& e) { playOn(r, hostOf(e["RIG_CUT"]) + "/vod", "clip.mp4"); },
         {MediaErrorEvent::CONNECTION_FAILED}, NetStatusEvent::CONNECT_CLOSED, NetStatusEvent::PLAY_START, 9000},
        {"http 404", [&](Rig& r, auto& e) { playOn(r, QString(), e["RIG_HTTP"] + "/nosuch.mp4"); },
         {MediaErrorEvent::FILE_NOT_FOUND}, "", NetStatusEvent::PLAY_STREAM_NOT_FOUND, 4000},
        {"http time-out", [&](Rig& r, auto& e) { playOn(r, QString(), "http://127.0.0.1:" + e["RIG_STALL_PORT"] + "/clip.mp4"); },
         {MediaErrorEvent::TIME_OUT_CONNECTING}, "", "", 6000},
        {"live stream never published", [&](Rig& r, auto&) { playOn(r, rtmp + "/live", "nobody_here"); },
         {MediaErrorEvent::LIVE_STREAM_TIMEOUT}, NetStatusEvent::CONNECT_SUCCESS, "", 12000},
        {"not an http address in progressive mode", [&](Rig& r, auto&) { playOn(r, QString(), "file:///etc/passwd"); },
         {MediaErrorEvent::NETSTREAM_FAILED}, "", NetStatusEvent::PLAY_FAILED, 3000},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        Rig rig;
        f.run(rig, env);
        QElapsedTimer t;
        t.start();
        bool done = rig.waitFor(
            [&] {
                // Everything the row names must have arrived, in any order between connection and
                // stream. The last clause makes a row that expects nothing run into its time limit
                // and fail, rather than pass at once.
                return rig.errors.size() >= f.errors.size() && (f.connStatus.isEmpty() || rig.connStatus.contains(f.connStatus))
                    && (f.streamStatus.isEmpty() || rig.streamStatus.contains(f.streamStatus))
                    && (!f.errors.isEmpty() || !f.streamStatus.isEmpty() || !f.connStatus.isEmpty());
            },
            f.waitMs);
        // Let anything wrong that was still on its way arrive.
        rig.waitFor([] { return false; }, 300);
        EXPECT_TRUE(done) << "connection " << rig.connStatus.join(",").toStdString() << " stream "
                          << rig.streamStatus.join(",").toStdString();
        // Only as many errors as the row lists are compared, so further ones after them are
        // tolerated.
        EXPECT_EQ(rig.errors.mid(0, f.errors.size()), f.errors) << "errors " << rig.errors.size();
        if (f.errors.isEmpty()) {
            EXPECT_TRUE(rig.errors.isEmpty()) << rig.errors.front();
        }
        // The time includes the extra 300 ms wait but not the time spent inside run.
        std::printf("[media] %-45s %lld ms\n", f.name, (long long)t.elapsed());
    }
}

// What worked is stored in the backend under host and port, and a later success or failure on one
// host must leave the others alone.
TEST(EngineFaults, StreamLengthAndPortMemoryPerHost) {
    NEED_FIXTURE(env);
    Rig rig;
    const QString fake = hostOf(env["RIG_FAKE"]);
    ASSERT_TRUE(rig.connectAndWait(fake + "/vod"));
    rig.connection->requestStreamLength("clip");
    ASSERT_TRUE(rig.waitFor([&] { return rig.length > 0; }, 3000));
    EXPECT_DOUBLE_EQ(rig.length, 42.5);
    EXPECT_EQ(rig.backend->rememberedProtocol(fake), "rtmp");
    // The last part after a colon is the port: an address ending in :19350 gives 19350.
    EXPECT_EQ(rig.backend->rememberedPort(fake), env["RIG_FAKE"].section(':', -1));
    EXPECT_EQ(rig.backend->rememberedPort("127.0.0.1:1"), "any"); // another host knows nothing

    // Giving up on a host (error 6) forgets what worked there.
    rig.backend->remember("127.0.0.1:" + env["RIG_CLOSED_PORT"], env["RIG_CLOSED_PORT"], "rtmp");
    // A second connection from the same backend, so it shares the memory just filled. It needs its
    // own listener to collect its errors apart from the rig's.
    auto conn = rig.backend->createConnection();
    QList<int> errs;
    conn->addEventListener(MediaErrorEvent::MEDIA_ERROR, [&](Event& e) { errs << static_cast<MediaErrorEvent&>(e).number; });
    conn->connect("127.0.0.1:" + env["RIG_CLOSED_PORT"] + "/vod");
    ASSERT_TRUE(rig.waitFor([&] { return !errs.isEmpty(); }, 4000));
    EXPECT_EQ(errs, QList<int>{6});
    EXPECT_EQ(rig.backend->rememberedPort("127.0.0.1:" + env["RIG_CLOSED_PORT"]), "any");
    // Forgetting is per host: the failure on the closed port leaves the fake server's entry as it
    // was.
    EXPECT_EQ(rig.backend->rememberedProtocol(fake), "rtmp");
    conn->close();
}

// All ports of one protocol are tried before the next protocol. A remembered pair reorders both
// levels: with rtmpt and 443 the rtmpt group comes first, and 443 moves to the front of each
// group, giving rtmpt 443, 80 and then rtmp 443, 1935, 80.
TEST(EngineFaults, FallBackOrder) {
    using A = std::vector<std::pair<QString, int>>;
    // Calls the static attempts function and flattens its result to pairs that compare easily. An
    // explicitPort of 0 means the address names no port; rp and rport are the remembered protocol
    // and port, "any" if none.
    auto order = [](const QString& proto, const QString& port, int explicitPort, const QString& rp, const QString& rport) {
        A out;
        for (auto& a : EngineConnection::attempts(proto, port, explicitPort, rp, rport))
            out.push_back({a.protocol, a.port});
        return out;
    };
    EXPECT_EQ(order("any", "any", 0, "any", "any"),
              (A{{"rtmp", 1935}, {"rtmp", 443}, {"rtmp", 80}, {"rtmpt", 80}, {"rtmpt", 443}}));
    EXPECT_EQ(order("rtmpe,rtmpte", "any", 0, "any", "any"),
              (A{{"rtmpe", 1935}, {"rtmpe", 443}, {"rtmpe", 80}, {"rtmpte", 80}, {"rtmpte", 443}}));
    // What worked last on the host goes first.
    EXPECT_EQ(order("any", "any", 0, "rtmpt", "443"),
              (A{{"rtmpt", 443}, {"rtmpt", 80}, {"rtmp", 443}, {"rtmp", 1935}, {"rtmp", 80}}));
    // A port in the address is the only port; a requested port likewise.
    EXPECT_EQ(order("any", "any", 19350, "any", "any"), (A{{"rtmp", 19350}, {"rtmpt", 19350}}));
    // One protocol and one port leave a single attempt, with nothing to fall back on.
    EXPECT_EQ(order("rtmp", "80", 0, "any", "any"), (A{{"rtmp", 80}}));
    // Unknown protocols are never tried.
    EXPECT_TRUE(order("https,file", "any", 0, "any", "any").empty());
}
