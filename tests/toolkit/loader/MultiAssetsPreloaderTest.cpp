/*
 * Drives the asset queue against fixture replies on a virtual clock, so a reply arrives when a
 * test advances the time and not before. A typical test registers replies, attaches a Recorder,
 * adds items, calls load() and then compares the recorded event lines with the expected order. The
 * tests cover order and failures, percentages, refused input, restarting from a listener and
 * closing mid-transfer. The percentage tests feed progress events to the queue by hand, which
 * makes the byte counts exact. A last test checks the text forms of the records.
 */
#include "toolkit/loader/LoaderTestSupport.h"

#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/log/DebugLog.h"
#include "platform/text/TextField.h"
#include "toolkit/components/loaders/PercentLoader.h"
#include "toolkit/components/loaders/Preloader.h"
#include "toolkit/data/loader/GfxLoaderData.h"
#include "toolkit/data/loader/XmlLoaderData.h"
#include "toolkit/events/loader/GfxLoaderEvent.h"
#include "toolkit/events/loader/MultiAssestsLoaderEvent.h"

#include <cmath>
#include <stdexcept>

using namespace fenmark;
using fenmark::testing::LoaderFixture;
using fenmark::testing::pngBytes;

namespace {

const QString A = QStringLiteral("http://img.test/a.png");
const QString B = QStringLiteral("http://img.test/b.png");
const QString C = QStringLiteral("http://img.test/c.png");

// What a queue reported, one line per event: type and the item's URL.
struct Recorder {
    QStringList lines;
    // Copies of the events, so their record and nested event can be examined after the dispatch is
    // over.
    std::vector<MultiAssestsLoaderEvent> events;
    std::vector<rt::EventDispatcher::ListenerId> ids;

    // Call this before load(), or START is missed. The listeners capture this recorder, so it must
    // stay in place for as long as the queue can dispatch to it.
    void attach(MultiAssetsPreloader& q) {
        for (const auto& type : {MultiAssestsLoaderEvent::START, MultiAssestsLoaderEvent::PARTIAL,
                                 MultiAssestsLoaderEvent::ERROR, MultiAssestsLoaderEvent::END})
            q.addEventListener(type, [this](rt::Event& e) {
                auto& m = static_cast<MultiAssestsLoaderEvent&>(e);
                // START and END are expected without a record, so their line is the type alone.
                lines << (m.loaderData ? m.type() + QLatin1Char(' ') + m.loaderData->src() : m.type());
                events.push_back(m);
            });
    }
};

class MultiAssetsPreloaderTest : public LoaderFixture {};

TEST_F(MultiAssetsPreloaderTest, RunLoadsItemsInOrderAndGoesOnPastAFailure) {
    net->setBody(A, pngBytes(4, 3), 200, 10);
    net->setBody(B, "gone", 404, 10);
    net->setBody(C, pngBytes(2, 2), 200, 10);
    PercentLoader q;
    Recorder rec;
    rec.attach(q);
    for (const auto& u : {A, B, C})
        q.addAsset(std::make_shared<GfxLoaderData>(u));
    q.load();
    // The three 10 ms replies come one after another, which 200 ms covers amply.
    advance(200);

    EXPECT_EQ(rec.lines, (QStringList{"onMultiAssetsLoaderStart", "onMultiAssetsLoaderPartial " + A,
                                      "onMultiAssetsLoaderError " + B, "onMultiAssetsLoaderPartial " + C,
                                      "onMultiAssetsLoaderEnd"}));
    // One request at a time, in the order added.
    ASSERT_EQ(net->requests().size(), 3u);
    EXPECT_EQ(net->requests()[0].url, A);
    // Strictly later: parallel requests would share one time stamp, whereas here each waits for
    // the reply before it.
    EXPECT_LT(net->requests()[0].at, net->requests()[1].at);
    EXPECT_LT(net->requests()[1].at, net->requests()[2].at);

    // Index 0 is START, so this is the partial event of A.
    auto partial = rec.events[1];
    auto record = std::dynamic_pointer_cast<GfxLoaderData>(partial.loaderData);
    ASSERT_TRUE(record);
    auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(record->tgt());
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->bitmapData()->width(), 4);
    EXPECT_EQ(record->appDom(), QStringLiteral("http://img.test"));
    ASSERT_TRUE(partial.partialEvent);
    // The queue's event carries the single loader's own event inside it, here the one that ended
    // the picture.
    EXPECT_EQ(partial.partialEvent->type(), GfxLoaderEvent::END);

    // The finished run's list survives the reset; the queue is idle and shows 100 until reset.
    EXPECT_EQ(rec.events.back().loaderDataArray.size(), 3u);
    EXPECT_EQ(q.getAssetCount(), 0);
    EXPECT_FALSE(q.started());
    EXPECT_EQ(q.child<rt::TextField>("percentTxt")->text(), "100");
    // Frames count from 1, so the frame is the percentage plus one: 0 shows frame 1 and 100 shows
    // frame 101.
    EXPECT_EQ(q.child<rt::MovieClip>("percentAni")->currentFrame(), 101);
    q.resetDisplay();
    EXPECT_EQ(q.child<rt::TextField>("percentTxt")->text(), "0");
}

TEST_F(MultiAssetsPreloaderTest, SecondLoadDuringRunIsIgnoredAndLateItemJoinsTheRun) {
    net->setBody(A, pngBytes(2, 2), 200, 50);
    net->setBody(B, pngBytes(2, 2), 200, 50);
    MultiAssetsPreloader q;
    Recorder rec;
    rec.attach(q);
    q.addAsset(std::make_shared<GfxLoaderData>(A));
    q.load();
    // A takes 50 ms, so after 10 ms it is still in flight when B is added.
    advance(10);
    q.addAsset(std::make_shared<GfxLoaderData>(B));
    // Must not restart anything: the expected lines below hold a single START and a single END for
    // both items.
    q.load();
    EXPECT_EQ(net->requestCount(A), 1);
    EXPECT_EQ(net->requestCount(B), 0); // not before the current item is done
    advance(200);
    EXPECT_EQ(rec.lines, (QStringList{"onMultiAssetsLoaderStart", "onMultiAssetsLoaderPartial " + A,
                                      "onMultiAssetsLoaderPartial " + B, "onMultiAssetsLoaderEnd"}));
}

TEST_F(MultiAssetsPreloaderTest, PercentageFollowsTheItemsShares) {
    net->setBody(A, pngBytes(2, 2), 200, 0);
    // The long delay keeps B in flight while progress is fed in by hand.
    net->setBody(B, pngBytes(2, 2), 200, 1000);
    PercentLoader q;
    auto txt = q.child<rt::TextField>("percentTxt");
    auto ani = q.child<rt::MovieClip>("percentAni");
    // Calls the queue's progress handler directly, with no record attached, so the result depends
    // on these byte counts and the queue's own state.
    auto progress = [&](qint64 b, qint64 t) {
        GfxLoaderEvent e(rt::ProgressEvent::PROGRESS, nullptr);
        e.bytesLoaded = b;
        e.bytesTotal = t;
        q.onGfxLoaderProgress(e);
    };

    q.addAsset(std::make_shared<GfxLoaderData>(B));
    EXPECT_EQ(q.precPerItem(), 100);
    q.load();
    progress(500, 1000);
    EXPECT_EQ(q.perc(), 50);
    EXPECT_EQ(txt->text(), "50");
    EXPECT_EQ(ani->currentFrame(), 51);
    // An unknown total: not a number in the queue, which the percent loader shows as 0.
    progress(500, 0);
    EXPECT_EQ(txt->text(), "0");
    EXPECT_EQ(ani->currentFrame(), 1);
    // A plain queue exposes the raw value that the percent loader turns into 0.
    MultiAssetsPreloader raw;
    raw.addAsset(std::make_shared<GfxLoaderData>(B));
    raw.load();
    GfxLoaderEvent unknown(rt::ProgressEvent::PROGRESS, nullptr);
    unknown.bytesLoaded = 500;
    raw.onGfxLoaderProgress(unknown);
    EXPECT_TRUE(std::isnan(raw.perc()));
    // Lets B's 1000 ms reply arrive and end the first run. Otherwise the next items would join
    // that run and the share would not be that of three items.
    advance(1100);

    // Three items, the first done and half the second: 33 + 16.5 rounds up to 50.
    for (const auto& u : {A, B, C})
        q.addAsset(std::make_shared<GfxLoaderData>(u));
    // 100 / 3 is cut to a whole 33.
    EXPECT_EQ(q.precPerItem(), 33);
    q.load();
    // A has no delay and finishes here, while B still waits for its 1000 ms.
    advance(10);
    ASSERT_EQ(q.getAssetsLoadedCount(), 1);
    progress(50, 100);
    EXPECT_EQ(q.perc(), 50);
    progress(100, 100);
    // Two whole shares, 33 + 33. Unrounded shares would give 66.67 and show 67.
    EXPECT_EQ(q.perc(), 66);

    MultiAssetsPreloader seven;
    for (int i = 0; i < 7; ++i)
        seven.addAsset(std::make_shared<GfxLoaderData>(A));
    EXPECT_EQ(seven.precPerItem(), 14);
}

TEST_F(MultiAssetsPreloaderTest, BadInputIsRefusedWithoutStallingTheQueue) {
    MultiAssetsPreloader q;
    Recorder rec;
    rec.attach(q);
    // A null record is dropped on adding, so load() finds an empty queue, logs that and sends no
    // START.
    q.addAsset(nullptr);
    EXPECT_EQ(q.getAssetCount(), 0);
    q.load();
    EXPECT_FALSE(q.started());
    EXPECT_TRUE(p.log().contains("No assets to load"));
    EXPECT_TRUE(rec.lines.isEmpty());

    // A plain record and a URL outside http(s) each end as an error; the run still ends.
    net->setBody(A, pngBytes(2, 2));
    q.addAsset(std::make_shared<LoaderData>(B));
    q.addAsset(std::make_shared<GfxLoaderData>(QStringLiteral("file:///etc/passwd")));
    q.addAsset(std::make_shared<GfxLoaderData>(A));
    q.load();
    advance(100);
    EXPECT_EQ(rec.lines, (QStringList{"onMultiAssetsLoaderStart", "onMultiAssetsLoaderError " + B,
                                      "onMultiAssetsLoaderError file:///etc/passwd",
                                      "onMultiAssetsLoaderPartial " + A, "onMultiAssetsLoaderEnd"}));
    // The refusal comes before the network: no request was made for this URL.
    EXPECT_EQ(net->requestCount(QStringLiteral("file:///etc/passwd")), 0);

    Preloader base;
    // The base class has no loader of its own and throws for a real record as well as for null.
    EXPECT_THROW(base.loader(std::make_shared<LoaderData>(A)), std::logic_error);
    try {
        base.loader(nullptr);
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Abstract method!!!!");
    }
}

TEST_F(MultiAssetsPreloaderTest, EndListenerCanStartTheNextRun) {
    net->setBody(A, pngBytes(2, 2), 200, 10);
    net->setBody(B, pngBytes(3, 3), 200, 10);
    MultiAssetsPreloader q;
    Recorder rec;
    rec.attach(q);
    // END fires again for the second run; without this flag the listener would queue B over and
    // over.
    bool queued = false;
    q.addEventListener(MultiAssestsLoaderEvent::END, [&](rt::Event&) {
        if (queued)
            return;
        queued = true;
        q.addAsset(std::make_shared<GfxLoaderData>(B));
        // Works because the queue is already idle when END is dispatched; a load() during a run
        // would be ignored.
        q.load();
    });
    q.addAsset(std::make_shared<GfxLoaderData>(A));
    q.load();
    advance(200);
    EXPECT_EQ(net->requestCount(B), 1);
    EXPECT_EQ(rec.lines.count("onMultiAssetsLoaderPartial " + B), 1);
    EXPECT_FALSE(q.started());
}

TEST_F(MultiAssetsPreloaderTest, CloseCancelsTheTransferAndFreesTheQueue) {
    net->setBody(A, pngBytes(2, 2), 200, 100);
    net->setBody(B, pngBytes(2, 2), 200, 10);
    PercentLoader q;
    Recorder rec;
    rec.attach(q);
    q.addAsset(std::make_shared<GfxLoaderData>(A));
    q.load();
    advance(10);
    q.closeLoader();
    EXPECT_TRUE(p.log().contains("LOADER CLOSE"));
    // Runs past the 100 ms at which A's reply was due. Neither a partial, an error nor an END may
    // follow the close.
    advance(200);
    EXPECT_EQ(rec.lines, (QStringList{"onMultiAssetsLoaderStart"}));
    // A closed queue takes a new run.
    q.addAsset(std::make_shared<GfxLoaderData>(B));
    q.load();
    advance(100);
    EXPECT_EQ(rec.lines.last(), "onMultiAssetsLoaderEnd");
    EXPECT_TRUE(rec.lines.contains("onMultiAssetsLoaderPartial " + B));
}

TEST(LoaderRecordTest, TextForms) {
    GfxLoaderData g(A);
    EXPECT_EQ(g.toString(), "[GfxLoaderData Object]\nsrc: " + A + "\ntgt: null\n");
    g.setTgt(std::make_shared<rt::Bitmap>());
    EXPECT_EQ(g.toString(), "[GfxLoaderData Object]\nsrc: " + A + "\ntgt: [object Bitmap]\n");
    XmlLoaderData x(B);
    x.setInitXML("<a/>");
    // The initial XML is set but left out of the text form.
    EXPECT_EQ(x.toString(), "[XmlLoaderData Object]\nsrc: " + B + "\n");
    EXPECT_EQ(x.initXML(), "<a/>");
}

} // namespace
