/*
 * Runs the loaders against three kinds of network: real sockets to a loopback server, a scripted
 * fake in virtual time, and a backend that answers after it was cancelled. A Recorder listens to
 * each loader and keeps its events as text, so whole sequences can be compared. Two rules run
 * through the tests: nothing is reported while load() is still running, and nothing more after
 * close(). With a virtual scheduler the events come only when the test advances the clock, so the
 * order of load, close and advance is what each test is about.
 */
#include "platform/net/UrlLoader.h"
#include "platform/Platform.h"
#include "platform/net/FakeNetwork.h"
#include "platform/net/ImageLoader.h"
#include "platform/net/LoopbackServer.h"
#include "platform/net/QtNetworkBackend.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace rt;

namespace {

// Records what a loader reports, and whether anything arrived while load() was running.
struct Recorder : Object {
    QStringList events;
    bool inLoad = false;
    bool deliveredInLoad = false;

    // A template, so the same recorder serves UrlLoader and ImageLoader. Each listener takes its
    // own copy of note, which holds this, so the recorder has to be there for as long as the
    // loader can report.
    template <class L> void watch(L &loader) {
        auto note = [this](const QString &s) {
            if (inLoad)
                deliveredInLoad = true;
            events.append(s);
        };
        loader.addEventListener(Event::OPEN, this, "open", [note](Event &) { note("open"); });
        loader.addEventListener(ProgressEvent::PROGRESS, this, "progress",
                                [note](Event &) { note("progress"); });
        loader.addEventListener(UrlLoader::HTTP_STATUS, this, "status", [note](Event &e) {
            note("httpStatus:" + QString::number(static_cast<DataEvent &>(e).code));
        });
        loader.addEventListener(Event::COMPLETE, this, "complete", [note](Event &) { note("complete"); });
        loader.addEventListener(DataEvent::IO_ERROR, this, "error",
                                [note](Event &e) { note("ioError:" + static_cast<DataEvent &>(e).text); });
    }
    template <class L> void load(L &loader, const QString &url) {
        // The flag is up only during the call, so note() can tell an event sent from inside load()
        // from one that came later. Tests that call the loader directly do not get this check.
        inLoad = true;
        loader.load(url);
        inLoad = false;
    }
    bool finished() const {
        // Only the last event is looked at, since a load ends with either complete or an error. An
        // empty list means still waiting.
        return !events.isEmpty() && (events.last() == "complete" || events.last().startsWith("ioError"));
    }
    // The events without the progress reports, whose number depends on how the bytes arrived.
    QStringList milestones() const {
        QStringList out;
        for (const QString &e : events)
            if (e != "progress")
                out.append(e);
        return out;
    }
};

// The step limit keeps a loader that never ends from hanging the test. 300 steps of 20 ms are 6
// virtual seconds, more than the 5 second limit most cases use.
void runUntil(Platform &p, const Recorder &r, int maxSteps = 300) {
    for (int i = 0; i < maxSteps && !r.finished(); ++i)
        p.scheduler().advance(20);
}

// One request and what must come of it. Both limits are set per case, so a case can run into one
// of them on purpose.
struct LoopbackCase {
    const char *name;
    const char *path;
    qint64 maxBytes;
    int totalTimeoutMs;
    QStringList milestones; // "ioError:" entries match by prefix of the reason
    QByteArray data;
};

class UrlLoaderLoopback : public ::testing::TestWithParam<LoopbackCase> {};

} // namespace

TEST_P(UrlLoaderLoopback, ReportsTheAnswerAfterLoadReturns) {
    const LoopbackCase &c = GetParam();
    Platform p(Scheduler::Virtual);
    // A platform starts with the fake network, so the real one has to be set before the loader is
    // used.
    p.setNetwork(std::make_shared<QtNetworkBackend>());
    LoopbackServer server;
    UrlLoader loader;
    RequestOptions o;
    o.maxBytes = c.maxBytes;
    o.totalTimeoutMs = c.totalTimeoutMs;
    o.connectTimeoutMs = 2000;
    loader.setOptions(o);
    Recorder r;
    r.watch(loader);

    r.load(loader, server.url(c.path));
    EXPECT_TRUE(r.events.isEmpty()) << "an event arrived inside load()";
    runUntil(p, r);

    EXPECT_FALSE(r.deliveredInLoad);
    const QStringList got = r.milestones();
    // Stops here on a wrong count, as the loop below reads both lists by the same index.
    ASSERT_EQ(got.size(), c.milestones.size()) << got.join(" | ").toStdString();
    for (int i = 0; i < got.size(); ++i) {
        // An error's reason may be system text that differs between machines, so a case can give
        // just its beginning; "ioError:" alone accepts any reason.
        if (c.milestones[i].startsWith("ioError:"))
            EXPECT_TRUE(got[i].startsWith(c.milestones[i])) << got[i].toStdString();
        else
            EXPECT_EQ(got[i], c.milestones[i]);
    }
    // A failed load leaves no data behind, even where bytes did arrive, as with the 404 page or
    // the trickle.
    EXPECT_EQ(loader.data(), c.data);
    EXPECT_FALSE(loader.loading());
    EXPECT_EQ(p.scheduler().ioInFlight(), 0) << "a request left its I/O bracket open";
}

// The status is reported even when the load then fails. A redirect that is followed shows only the
// final 200, while a refused one shows its 302. "/big" is over the cap by its declared length;
// "/bignolength" declares none and passes 1000 bytes only with its fifth piece of 250. The trickle
// gets 300 ms, too little for its body. The names become part of the test names, so they must be
// plain letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, UrlLoaderLoopback,
    ::testing::Values(
        LoopbackCase{"ok", "/ok", 1 << 20, 5000, {"open", "httpStatus:200", "complete"}, "hello"},
        LoopbackCase{
            "notFound", "/missing", 1 << 20, 5000, {"open", "httpStatus:404", "ioError:HTTP status 404"}, {}},
        LoopbackCase{"redirectToFileRefused",
                     "/tofile",
                     1 << 20,
                     5000,
                     {"open", "httpStatus:302", "ioError:redirect refused: file"},
                     {}},
        LoopbackCase{"redirectToHttpFollowed",
                     "/redirect",
                     1 << 20,
                     5000,
                     {"open", "httpStatus:200", "complete"},
                     "hello"},
        LoopbackCase{"trickleHitsTotalTimeOut", "/trickle", 1 << 20, 300, {"open", "ioError:time-out"}, {}},
        LoopbackCase{"declaredLengthOverCap",
                     "/big",
                     1000,
                     5000,
                     {"open", "httpStatus:200", "ioError:response too large"},
                     {}},
        LoopbackCase{"streamedBodyOverCap",
                     "/bignolength",
                     1000,
                     5000,
                     {"open", "httpStatus:200", "ioError:response too large"},
                     {}},
        LoopbackCase{"connectionReset", "/reset", 1 << 20, 5000, {"open", "ioError:"}, {}}),
    [](const ::testing::TestParamInfo<LoopbackCase> &i) { return std::string(i.param.name); });

TEST(UrlLoader, RefusedAddressesFailLaterWithoutAConnection) {
    Platform p(Scheduler::Virtual);
    p.setNetwork(std::make_shared<QtNetworkBackend>());
    LoopbackServer server;
    // Wrong schemes, an empty address and one without a host are all refused the same way.
    for (const QString &url :
         {QStringLiteral("file:///etc/passwd"), QStringLiteral("ftp://127.0.0.1/x"),
          QStringLiteral("javascript:alert(1)"), QStringLiteral(""), QStringLiteral("http://")}) {
        UrlLoader loader;
        Recorder r;
        r.watch(loader);
        r.load(loader, url);
        EXPECT_TRUE(r.events.isEmpty()) << url.toStdString();
        runUntil(p, r);
        // The error is the only event: a refused address does not even report open.
        ASSERT_EQ(r.events.size(), 1) << url.toStdString();
        EXPECT_TRUE(r.events[0].startsWith("ioError:")) << r.events[0].toStdString();
    }
    EXPECT_EQ(server.connections(), 0);
}

TEST(UrlLoader, CloseSilencesTheRequest) {
    Platform p(Scheduler::Virtual);
    p.setNetwork(std::make_shared<QtNetworkBackend>());
    LoopbackServer server;
    UrlLoader loader;
    Recorder r;
    r.watch(loader);

    // Closed while the request is on the wire.
    r.load(loader, server.url("/slow"));
    loader.close();
    p.scheduler().advance(50);
    // Real time has to pass here, as the server answers by a real timer of 300 ms. The advance
    // after it would deliver anything that the late answer had queued.
    QTest::qWait(400); // past the server's answer
    p.scheduler().advance(50);
    EXPECT_TRUE(r.events.isEmpty()) << r.events.join(" | ").toStdString();
    EXPECT_EQ(p.scheduler().ioInFlight(), 0);

    // Closed from a handler while later reports of the same request are already queued.
    RequestOptions o;
    // Short enough to run out within the 1000 ms the loop below advances, so a time-out that
    // close() failed to stop would show up as an extra error.
    o.totalTimeoutMs = 200;
    loader.setOptions(o);
    // The trickle sends byte after byte, so more progress would follow if this close() did not
    // hold.
    loader.addEventListener(ProgressEvent::PROGRESS, [&](Event &) { loader.close(); });
    r.load(loader, server.url("/trickle"));
    for (int i = 0; i < 20; ++i)
        p.scheduler().advance(50);
    EXPECT_EQ(r.events, (QStringList{"open", "progress"}));
    EXPECT_EQ(p.scheduler().ioInFlight(), 0);
}

TEST(UrlLoader, LoaderIsReusableAfterClose) {
    Platform p(Scheduler::Virtual);
    p.setNetwork(std::make_shared<QtNetworkBackend>());
    LoopbackServer server;
    UrlLoader loader;
    Recorder r;
    r.watch(loader);
    r.load(loader, server.url("/slow"));
    loader.close();
    r.load(loader, server.url("/ok"));
    runUntil(p, r);
    // There is one open and not two: the first load was closed before the clock moved, so its open
    // was never delivered.
    EXPECT_EQ(r.milestones(), (QStringList{"open", "httpStatus:200", "complete"}));
    EXPECT_EQ(loader.text(), "hello");
}

TEST(UrlLoader, CloseBeforeOpenIsDeliveredLeavesNothing) {
    Platform p(Scheduler::Virtual);
    auto net = std::make_shared<FakeNetwork>();
    net->setBody("http://feeds.test/a", "A");
    p.setNetwork(net);
    UrlLoader loader;
    Recorder r;
    r.watch(loader);
    loader.load("http://feeds.test/a");
    // The clock has not moved since load(), so even the open event is still waiting and must go.
    loader.close();
    p.scheduler().advance(1000);
    EXPECT_TRUE(r.events.isEmpty());
    // The network must not be left with a request that nobody listens to.
    EXPECT_EQ(net->pendingCount(), 0);
}

namespace {
// A backend that ignores cancel and answers whenever the test says, as a late reply would.
struct LateBackend : NetworkBackend {
    // Callbacks are kept even after a cancel, so that a test can call them at any later time.
    std::vector<RequestCallbacks> calls;
    std::vector<Handle> cancelled;
    Handle get(const QString &, const RequestOptions &, RequestCallbacks cb) override {
        calls.push_back(std::move(cb));
        // Handles count from 1, so the request at index 0 has handle 1.
        return Handle(calls.size());
    }
    // Only takes a note, so it is up to the loader itself to ignore what still comes in.
    void cancel(Handle h) override { cancelled.push_back(h); }
};
} // namespace

TEST(UrlLoader, LateAnswerOfAnOldRequestIsDropped) {
    Platform p(Scheduler::Virtual);
    auto net = std::make_shared<LateBackend>();
    // The backend is given to the loader directly, and the platform's own network is not replaced.
    UrlLoader loader(net);
    Recorder r;
    r.watch(loader);

    loader.load("http://feeds.test/first");
    p.scheduler().advance(1);
    loader.close();
    // The request is already closed, so this answer must leave no trace beyond the open that was
    // reported earlier.
    net->calls[0].done("first", 200);
    p.scheduler().advance(10);
    EXPECT_EQ(r.events, QStringList{"open"});

    loader.load("http://feeds.test/second");
    // The loader is busy again, so asking whether a load is running is not enough: an answer has
    // to be matched to its own request, or "first again" would end the second load.
    net->calls[0].done("first again", 200); // the old request answers while the new one runs
    p.scheduler().advance(10);
    net->calls[1].done("second", 200);
    p.scheduler().advance(10);
    // One open for each load, but a single ending. This backend reports no progress, so none is
    // listed.
    EXPECT_EQ(r.events, (QStringList{"open", "open", "httpStatus:200", "complete"}));
    EXPECT_EQ(loader.data(), "second");

    // An answer queued just before close() is dropped too.
    r.events.clear();
    loader.load("http://feeds.test/third");
    p.scheduler().advance(1);
    net->calls[2].done("third", 200); // queued on the scheduler, not yet delivered
    // The answer was accepted while the request was alive, so the check has to be made again at
    // delivery and not only when the answer comes in.
    loader.close();
    p.scheduler().advance(10);
    EXPECT_EQ(r.events, QStringList{"open"});
}

TEST(UrlLoader, HandlerThatClosesStopsTheRestOfTheSequence) {
    Platform p(Scheduler::Virtual);
    auto net = std::make_shared<FakeNetwork>();
    net->setBody("http://feeds.test/a", "A", 200, 30);
    p.setNetwork(net);
    UrlLoader loader;
    Recorder r;
    r.watch(loader);
    // Progress is the first event of an answer, so closing here must hold back the status and the
    // complete that belong to the same answer.
    loader.addEventListener(ProgressEvent::PROGRESS, [&](Event &) { loader.close(); });
    loader.load("http://feeds.test/a");
    p.scheduler().advance(100);
    EXPECT_EQ(r.events, (QStringList{"open", "progress"}));
}

TEST(UrlLoader, DestroyedLoaderCancelsAndIsNeverCalled) {
    Platform p(Scheduler::Virtual);
    auto net = std::make_shared<LateBackend>();
    {
        // The inner block destroys the loader while its request is still unanswered.
        UrlLoader loader(net);
        loader.load("http://feeds.test/a");
    }
    // Shows that the destructor cancels, and does so once for the one request.
    EXPECT_EQ(net->cancelled, std::vector<NetworkBackend::Handle>{1});
    net->calls[0].done("A", 200); // a backend that answers anyway must not reach the freed loader
    net->calls[0].failed("late", 0);
    // Nothing is compared after this: the test passes if neither late callback, nor anything it
    // queued, touches the destroyed loader.
    p.scheduler().advance(10);
}

TEST(UrlLoader, WorksOnTheRealClock) {
    Platform p(Scheduler::Real);
    p.setNetwork(std::make_shared<QtNetworkBackend>());
    // On the real clock nobody calls advance(), so the scheduler has to be started to deliver
    // events.
    p.scheduler().start();
    LoopbackServer server;
    UrlLoader loader;
    Recorder r;
    r.watch(loader);
    r.load(loader, server.url("/ok"));
    EXPECT_TRUE(r.events.isEmpty());
    // Waiting this way keeps the event loop turning, which the loader and the server on the same
    // thread both need. It gives up after 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return r.finished(); }, 5000));
    EXPECT_EQ(r.milestones(), (QStringList{"open", "httpStatus:200", "complete"}));
    EXPECT_FALSE(r.deliveredInLoad);
}

TEST(FakeNetwork, AnswersFixturesInVirtualTimeAndRecordsRequests) {
    Platform p(Scheduler::Virtual);
    auto &net = dynamic_cast<FakeNetwork &>(p.network()); // an unset network starts as the fake
    EXPECT_EQ(&net, &p.network());
    // The last number is the delay of the answer in virtual milliseconds, so this one is due at
    // 250.
    net.setBody("http://feeds.test/config.xml", "<config/>", 200, 250);
    net.setBody("http://feeds.test/down", "", 503);
    UrlLoader ok, down, unknown, slow, big;
    Recorder rOk, rDown, rUnknown, rSlow, rBig;
    rOk.watch(ok);
    rDown.watch(down);
    rUnknown.watch(unknown);
    rSlow.watch(slow);
    rBig.watch(big);
    // Due long after the 2000 ms limit its loader gets below, so the time-out has to win.
    net.setBody("http://feeds.test/slow", "s", 200, 10000);
    net.setBody("http://feeds.test/big", QByteArray(100, 'b'));
    RequestOptions o;
    o.totalTimeoutMs = 2000;
    slow.setOptions(o);
    // The same options go on to the next loader, so big has the time limit as well, but its 100
    // bytes pass the cap of 10 long before that.
    o.maxBytes = 10;
    big.setOptions(o);

    ok.load("http://feeds.test/config.xml");
    down.load("http://feeds.test/down");
    unknown.load("http://feeds.test/nothing");
    slow.load("http://feeds.test/slow");
    big.load("http://feeds.test/big");

    // Stops one millisecond short of the answer, so the next step of 1 shows that it comes exactly
    // on time.
    p.scheduler().advance(249);
    EXPECT_EQ(rOk.events, QStringList{"open"});
    p.scheduler().advance(1);
    EXPECT_EQ(rOk.events, (QStringList{"open", "progress", "httpStatus:200", "complete"}));
    EXPECT_EQ(ok.text(), "<config/>");
    EXPECT_EQ(rDown.milestones(), (QStringList{"open", "httpStatus:503", "ioError:HTTP status 503"}));
    EXPECT_EQ(rUnknown.milestones(), (QStringList{"open", "httpStatus:404", "ioError:HTTP status 404"}));
    EXPECT_EQ(rBig.milestones(), (QStringList{"open", "httpStatus:200", "ioError:response too large"}));
    // 249 + 1 + 1749 makes 1999, again one short of the limit. The time-out is then reported at
    // 2000, with no status before it.
    p.scheduler().advance(1749);
    EXPECT_EQ(rSlow.events, QStringList{"open"});
    p.scheduler().advance(1);
    EXPECT_EQ(rSlow.events, (QStringList{"open", "ioError:time-out"}));

    // Failed requests are recorded too, in the order of the load calls, so index 3 is the slow
    // one.
    ASSERT_EQ(net.requests().size(), 5u);
    EXPECT_EQ(net.requests()[0].url, "http://feeds.test/config.xml");
    EXPECT_EQ(net.requestCount("http://feeds.test/down"), 1);
    EXPECT_EQ(net.requests()[3].options.totalTimeoutMs, 2000);
}

TEST(ImageLoader, DecodesPicturesAndRefusesWhatIsNotOne) {
    Platform p(Scheduler::Virtual);
    LoopbackServer server;
    p.setNetwork(std::make_shared<QtNetworkBackend>());
    ImageLoader img;
    Recorder r;
    r.watch(img);
    r.load(img, server.url("/image"));
    EXPECT_TRUE(r.events.isEmpty());
    runUntil(p, r);
    EXPECT_EQ(r.milestones(), (QStringList{"open", "httpStatus:200", "complete"}));
    // The picture goes through the same events as any other load, and its size shows that it was
    // really decoded.
    EXPECT_EQ(img.image().size(), QSize(12, 8));

    // Not a picture, and a picture past the dimension cap, both fail as load errors.
    r.events.clear();
    r.load(img, server.url("/ok"));
    runUntil(p, r);
    // The download itself went well, so the status is 200, but "hello" cannot be decoded and an
    // error takes the place of complete.
    EXPECT_EQ(r.milestones(), (QStringList{"open", "httpStatus:200", "ioError:not an image"}));
    // The picture from the earlier load must not stay behind after a failed one.
    EXPECT_TRUE(img.image().isNull());

    r.events.clear();
    // 12 by 8 breaks a limit of 10 by its width alone; the height would have fitted.
    img.setMaxDimension(10);
    r.load(img, server.url("/image"));
    runUntil(p, r);
    EXPECT_EQ(r.milestones(), (QStringList{"open", "httpStatus:200", "ioError:image too large: 12x8"}));
    EXPECT_TRUE(img.image().isNull());

    QString why;
    // The first 40 bytes hold the PNG signature and the header with its size, 33 bytes together,
    // but not the whole picture. So the size passes the limit of 100 and the decoding itself has
    // to fail, with a reason given.
    EXPECT_TRUE(ImageLoader::decode(LoopbackServer::png(12, 8).left(40), 100, &why).isNull());
    EXPECT_FALSE(why.isEmpty());
}
