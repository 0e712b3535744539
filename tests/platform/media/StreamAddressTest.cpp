/*
 * Checks how an rtmp address is split into host with application, stream name, query and protocol.
 * One table serves both the on-demand and the live rules, and the flag in each row picks the
 * function to call. The separate helper that takes the query from any address is checked at the
 * end.
 */
#include "platform/media/StreamAddress.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using rt::StreamAddress;

TEST(StreamAddress, OnDemandAndLiveSplits) {
    struct Case {
        bool live;
        const char* src;
        const char *host, *stream, *auth, *protocol;
    };
    // On demand, a final ".flv" or ".mp3" is cut from the name, but ".mp4" and the upper-case
    // ".FLV" stay, and "clip.flv.mp4" is left whole. The query is split off at the first "?", so a
    // second one belongs to it. Live cuts nothing: "hole17?token=a.flv" stays in one piece and
    // auth is empty.
    const Case cases[] = {
        {false, "rtmp://host/app/folder/clip.flv", "host/app", "folder/clip", "", "rtmp"},
        {false, "rtmp://host:1935/vod/clip.mp4", "host:1935/vod", "clip.mp4", "", "rtmp"},
        {false, "rtmp://host/vod/clip.FLV", "host/vod", "clip.FLV", "", "rtmp"},
        {false, "rtmp://host/vod/song.mp3", "host/vod", "song", "", "rtmp"},
        {false, "rtmp://host/vod/clip.flv.mp4", "host/vod", "clip.flv.mp4", "", "rtmp"},
        {false, "RTMPTE://host/vod/a/b/clip.flv?auth=x&aifp=1?z", "host/vod", "a/b/clip", "auth=x&aifp=1?z", "rtmpte"},
        {false, "rtmp://host/vod/clip.flv?token=t.flv", "host/vod", "clip", "token=t.flv", "rtmp"},
        {false, "rtmp://host/vod/clip?", "host/vod", "clip", "", "rtmp"},
        {false, "rtmp://host/vod?token=1", "host/vod", "", "token=1", "rtmp"},
        {false, "rtmp://host/vod", "host/vod", "", "", "rtmp"},
        {true, "rtmp://host/live/hole17?token=a.flv", "host/live", "hole17?token=a.flv", "", "rtmp"},
        {true, "rtmpt://host:80/live/feed.flv", "host:80/live", "feed.flv", "", "rtmpt"},
        {true, "rtmp://host/live", "host/live", "", "", "rtmp"},
    };
    for (const Case& c : cases) {
        const StreamAddress a = c.live ? StreamAddress::live(c.src) : StreamAddress::onDemand(c.src);
        EXPECT_EQ(a.host, c.host) << c.src;
        EXPECT_EQ(a.streamName, c.stream) << c.src;
        EXPECT_EQ(a.auth, c.auth) << c.src;
        EXPECT_EQ(a.protocol, c.protocol) << c.src;
    }
    // Again the first "?" ends the path, and an address without one gives an empty text.
    EXPECT_EQ(StreamAddress::queryText("http://h/set.smil?auth=1?2"), "auth=1?2");
    EXPECT_EQ(StreamAddress::queryText("http://h/set.smil"), "");
}
