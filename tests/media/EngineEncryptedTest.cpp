#include "MediaFixture.h"

using namespace rt;
using namespace mediatest;

// RTMPE and RTMPTE need the decrypting relay on port 1935, which only a private network namespace
// gives: ctest runs these through `rig.sh --netns --rtmpe` (test media_encrypted_in_namespace).
TEST(EngineEncrypted, RtmpeAndRtmpteThroughTheDecryptingRelay) {
    NEED_FIXTURE(env);
    if (!env.contains("RIG_RTMPE"))
        GTEST_SKIP() << "RTMPE needs the fixture in a private network namespace (ctest -R media_encrypted)";
    const QString origin = env["RIG_RTMP"] + "/vod"; // where the relay forwards to
    for (const char* which : {"RIG_RTMPE", "RIG_RTMPTE"}) {
        SCOPED_TRACE(which);
        auto o = Rig::shortTimeouts();
        o.tcUrl = [origin](const QString&, const QString&, int, const QString&) { return origin; };
        Rig rig(o);
        const QString proto = env[which].section("://", 0, 0);
        ASSERT_TRUE(rig.connectAndWait(hostOf(env[which]) + "/vod", proto)) << rig.errors.size();
        EXPECT_EQ(rig.connection->actualProtocol(), proto);
        rig.play("clip");
        ASSERT_TRUE(rig.waitFor([&] { return rig.sink->frames >= 25; }, 10000)) << rig.streamStatus.join(",").toStdString();
        rig.report(which);
    }
}
