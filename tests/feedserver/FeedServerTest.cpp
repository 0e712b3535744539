// The server over real loopback HTTP: routing, what it refuses, fault injection, run-time
// control and the standalone binary.
#include "Http.h"

#include "feedserver/ByteRange.h"
#include "feedserver/SampleLayout.h"
#include "feedserver/TokenExpander.h"

#include <QProcess>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <memory>

namespace feedserver::test {
namespace {

// Gives each test a server of its own, running inside the test process with its calendar pinned to
// a fixed day. Tests ask it in two ways: fetch() and the raw helpers go over a loopback
// connection, while server->get() asks the object directly and mostly supplies the reference a
// network answer is compared with. Faults, clock and live address are state of that one object, so
// what a test sets does not reach the next test.
class FeedServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<FeedServer>(sampleRoot());
        // Checked on its own because listen() also succeeds without a sample folder; only
        // isReady() tells that the documents are there.
        ASSERT_TRUE(server->isReady()) << qPrintable(server->errorString());
        ASSERT_TRUE(server->listen());
        // Without a fixed base the dates and the state of the championship would not be the ones
        // the tests spell out.
        server->setBaseDate(fixedBase());
    }

    // Needs a listening server, since the port comes from baseUrl().
    QUrl url(const QString& path, const QString& query = {}) const {
        QUrl u = server->baseUrl();
        u.setPath(path);
        // Setting an empty, non-null query would leave a bare question mark at the end of the
        // address.
        if (!query.isEmpty())
            u.setQuery(query);
        return u;
    }

    // Takes the first player of the sample itself, so the tests do not depend on a particular id.
    // Where an element is missing pugixml hands back empty text, so a broken feed shows up as an
    // empty id and not as a crash.
    QString anyPlayerId() const {
        pugi::xml_document doc;
        wellFormed(server->get("/feeds/players.xml").body, &doc);
        return doc.document_element().child("player").attribute("playerId").value();
    }

    // The guid of the first article, as it stands in the feed; callers add the braces that a
    // newsid may carry.
    QString anyGuid() const {
        pugi::xml_document doc;
        wellFormed(server->get("/feeds/news.xml").body, &doc);
        return doc.document_element().child("item").child("guid").text().get();
    }

    std::unique_ptr<FeedServer> server;
};

TEST_F(FeedServerTest, QueryParametersChooseTheDocument) {
    const QString id = anyPlayerId();
    const QString guid = anyGuid();
    // The last column is the name of the root element, or the body text for /ping; null means that
    // only the status is checked.
    struct Case { QString path, query; int status; const char* rootOrText; };
    // The two refusals differ: 400 is for a parameter that is missing or not of the right form,
    // 404 for a well-formed one that names nothing. So playerID=99 gives 404 and
    // playerID=../config gives 400. An article's id is accepted with or without braces and in
    // lower case.
    const QList<Case> cases = {
        {"/ping", "", 200, "ok"},
        {SampleLayout::configPath(), "FeedName=Config", 200, "config"},
        {SampleLayout::configPath(), "FeedName=Leaderboard", 200, "tournament"},
        {SampleLayout::configPath(), "FeedName=Nothing", 404, nullptr},
        {"/feeds/statistics.xml", "playerID=" + id, 200, "player"},
        {"/feeds/statistics.xml", "playerID=99", 404, nullptr},
        {"/feeds/statistics.xml", "playerID=../config", 400, nullptr},
        {"/feeds/statistics.xml", "playerID=%2e%2e%2fconfig", 400, nullptr},
        {"/feeds/statistics.xml", "", 400, nullptr},
        {"/feeds/news.xml", "newsid={" + guid + "}", 200, "news"},
        {"/feeds/news.xml", "newsid=" + guid.toLower(), 200, "news"},
        {"/feeds/news.xml", "newsid={00000000-0000-0000-0000-000000000000}", 404, nullptr},
        {"/feeds/news.xml", "newsid={../../config}", 400, nullptr},
        {"/feeds/teetimes.xml", "eventid=4501&day=3", 200, "teetimes"},
        {"/feeds/teetimes.xml", "eventid=4500&day=4", 200, "teetimes"},
        {"/feeds/teetimes.xml", "eventid=4501&day=9", 404, nullptr},
        {"/feeds/teetimes.xml", "eventid=4501", 400, nullptr},
        {"/feeds/nothing.xml", "", 404, nullptr},
        {"/pics/players/" + id + ".png", "", 200, nullptr},
        {"/pics/players/1.png", "", 404, nullptr},
        {"/media/live/coverage.mp4", "", 404, nullptr},
    };
    for (const Case& c : cases) {
        // The checks below do not stop the loop, so the trace has to say which address a failure
        // belongs to.
        SCOPED_TRACE((c.path + "?" + c.query).toStdString());
        const HttpResult r = fetch(url(c.path, c.query));
        EXPECT_EQ(r.status, c.status);
        if (c.rootOrText && c.status == 200) {
            pugi::xml_document doc;
            // The ping answers in plain text, which the XML check would reject.
            if (c.path == "/ping")
                EXPECT_EQ(r.body.trimmed(), c.rootOrText);
            else
                EXPECT_TRUE(wellFormed(r.body, &doc) && QLatin1String(doc.document_element().name()) ==
                                                            QLatin1String(c.rootOrText));
        }
    }
    // The article is the one asked for.
    pugi::xml_document article;
    // Status and root element would be the same for another article, so the guid inside is
    // compared too.
    ASSERT_TRUE(wellFormed(fetch(url("/feeds/news.xml", "newsid={" + guid + "}")).body, &article));
    EXPECT_EQ(QString(article.document_element().child("item").child("guid").text().get()), guid);
}

TEST_F(FeedServerTest, NeverListsAFolderNorLeavesTheSample) {
    // Sent raw: nothing on the way tidies these paths.
    const QList<QByteArray> targets = {
        "/", "/pics/", "/pics/players/", "/feeds/", "/sample/config.xml", "/config.xml",
        "/pics/../config.xml", "/pics/players/../../config.xml", "/pics/%2e%2e/config.xml",
        "/pics/%2E%2E/%2E%2E/etc/passwd.png", "/pics/..%2fconfig.xml", "/etc/passwd", "//etc/passwd",
        "/pics//etc/passwd.png", "/pics/players/%2fetc%2fpasswd.png", "/feeds/../../../../etc/passwd",
        "/feeds/statistics.xml?playerID=%2e%2e%2f%2e%2e%2fconfig",
    };
    for (const QByteArray& target : targets) {
        // rawStatus() is used because a URL class may resolve the dots or recode the escapes, and
        // the server would then never see the path under test.
        const int status = rawStatus(server->port(), target);
        // Either refusal will do, as the rows fail for different reasons; any other status, a
        // redirect included, is a failure.
        EXPECT_TRUE(status == 404 || status == 400) << target.constData() << " gave " << status;
    }
}

TEST_F(FeedServerTest, ConfigurationPointsAtThisInstance) {
    FeedServer other(sampleRoot());
    ASSERT_TRUE(other.listen());
    // With equal ports the loop below could not tell whose address a configuration carries.
    ASSERT_NE(other.port(), server->port());
    // Both servers read the same sample folder, so the port in the feed addresses must be filled
    // in by the instance that answers.
    for (FeedServer* s : {server.get(), &other}) {
        const HttpResult r = fetch(s->configUrl());
        ASSERT_EQ(r.status, 200);
        pugi::xml_document doc;
        ASSERT_TRUE(wellFormed(r.body, &doc));
        for (pugi::xml_node feed : doc.document_element().child("feeds").children("feed"))
            EXPECT_EQ(QUrl(feed.attribute("value").value()).port(), s->port());
    }
}

TEST_F(FeedServerTest, LeaderboardStateFollowsTheClock) {
    // Fetches the feed anew at each call, so the round is read as a client sees it, while state()
    // asks the server object directly.
    auto round = [&] {
        pugi::xml_document doc;
        wellFormed(fetch(url("/feeds/leaderboard.xml")).body, &doc);
        return QString(doc.document_element().attribute("CurrentRound").value());
    };
    const SampleCalendar cal = server->calendar();
    EXPECT_EQ(cal.baseDay(), QDate(2011, 7, 16));
    // No setNow() has been called yet, so this is the round that follows from the base date alone.
    EXPECT_EQ(round(), "3");
    // Each boundary belongs to the state it opens: one second before the start is still Pre, the
    // start itself is Mid. The same holds below for the end of the championship and the end of the
    // playoff.
    server->setNow(cal.championshipStart().addSecs(-1));
    EXPECT_EQ(server->state(), ChampionshipState::Pre);
    // Before the start the feed already names round 1.
    EXPECT_EQ(round(), "1");
    server->setNow(cal.championshipStart());
    EXPECT_EQ(server->state(), ChampionshipState::Mid);
    server->setNow(cal.championshipEnd());
    EXPECT_EQ(server->state(), ChampionshipState::Playoff);
    // The playoff has no round number of its own: the feed stays at 4 here and in the final state.
    EXPECT_EQ(round(), "4");
    server->setNow(cal.playoffEnd().addSecs(-1));
    EXPECT_EQ(server->state(), ChampionshipState::Playoff);
    server->setNow(cal.playoffEnd());
    EXPECT_EQ(server->state(), ChampionshipState::Final);
    EXPECT_EQ(round(), "4");
}

TEST_F(FeedServerTest, FaultsMisbehaveAsNamed) {
    const QString path = "/feeds/leaderboard.xml";
    // The reference body, read before a fault is set; the later steps compare with it.
    const QByteArray full = server->get(path).body;
    ASSERT_GT(full.size(), 1000);

    // A new fault on a path replaces the one before, so the steps need no clearing in between: the
    // delay that follows answers 200 and no longer 503.
    server->setFault(path, Fault::error(503));
    HttpResult r = fetch(url(path));
    EXPECT_EQ(r.status, 503);
    EXPECT_NE(r.error, QNetworkReply::NoError);

    server->setFault(path, Fault::delay(300));
    r = fetch(url(path));
    EXPECT_EQ(r.status, 200);
    // Only a lower limit is checked, since a busy machine can make the answer later but not
    // earlier.
    EXPECT_GE(r.elapsedMs, 300);
    EXPECT_EQ(r.body, full);

    // The status is 200 and there is a body, so a client notices this fault only when it parses
    // the XML.
    server->setFault(path, Fault::of(Fault::Kind::Malformed));
    r = fetch(url(path));
    EXPECT_EQ(r.status, 200);
    EXPECT_FALSE(r.body.isEmpty());
    EXPECT_FALSE(wellFormed(r.body));

    // Like the malformed answer a success by its status, but here without a byte of body.
    server->setFault(path, Fault::of(Fault::Kind::Empty));
    r = fetch(url(path));
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.body.isEmpty());

    server->setFault(path, Fault::of(Fault::Kind::Truncate));
    r = fetch(url(path));
    EXPECT_NE(r.error, QNetworkReply::NoError) << "a transfer that breaks off is a failure";
    // The part that did arrive may still be handed to the client, which is why the error above is
    // what matters.
    EXPECT_LT(r.body.size(), full.size());

    server->setFault(path, Fault::of(Fault::Kind::Reset));
    r = fetch(url(path));
    EXPECT_NE(r.error, QNetworkReply::NoError);
    // Status 0 means that no HTTP answer came at all, unlike the 503 above, where the server did
    // reply.
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.body.isEmpty());

    // Pieces of 4096 bytes, 5 ms apart. The transfer is slow but complete, so there is no error
    // and the body equals the reference.
    server->setFault(path, Fault::trickle(4096, 5));
    r = fetch(url(path));
    EXPECT_EQ(r.error, QNetworkReply::NoError);
    EXPECT_EQ(r.body, full);
    // More than one readyRead is the sign of pieces; a body sent at once could pass the checks
    // above.
    EXPECT_GT(r.readyReads, 1) << "the body came in pieces";

    server->clearFaults();
    r = fetch(url(path));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, full);
}

TEST_F(FeedServerTest, DelayedAnswerToAClientThatLeftIsDropped) {
    // The answer falls due 200 ms after the request, well after the client has gone at about 50
    // ms.
    server->setFault("/feeds/news.xml", Fault::delay(200));
    {
        // The manager lives in this block only, so that the client's side is gone before the
        // answer falls due.
        QNetworkAccessManager nam;
        QNetworkReply* reply = nam.get(QNetworkRequest(url("/feeds/news.xml")));
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        // The server runs in this process, so the loop also lets it receive the request before the
        // client gives up.
        loop.exec();
        reply->abort();
        delete reply;
    }
    QEventLoop loop;
    // Leaves time for the delayed answer to fall due: 50 + 300 ms is past the 200 ms of the fault.
    // If it touched the closed connection, the fault would show here or in the request below.
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(fetch(url("/ping")).status, 200) << "the server still answers";
}

TEST_F(FeedServerTest, StarFaultCoversFeedsButNotTheProbeOrTheControls) {
    server->setFault("*", Fault::error(500));
    EXPECT_EQ(fetch(url("/feeds/news.xml")).status, 500);
    EXPECT_EQ(fetch(server->configUrl()).status, 500);
    EXPECT_EQ(fetch(url("/ping")).status, 200);
    // The controls must stay out of the star's reach, or a client could not lift the fault again
    // over HTTP.
    EXPECT_EQ(fetch(url("/_control/clear"), "POST").status, 200);
    EXPECT_EQ(fetch(url("/feeds/news.xml")).status, 200);

    // A path of its own wins over the star.
    server->setFault("*", Fault::error(500));
    // Set after the star and answered with 502 rather than 500, which shows which of the two was
    // used.
    server->setFault("/feeds/weather.xml", Fault::error(502));
    EXPECT_EQ(fetch(url("/feeds/weather.xml")).status, 502);
    // The ping is spared by the star only; a fault that names its path does apply.
    server->setFault("/ping", Fault::error(503));
    EXPECT_EQ(fetch(url("/ping")).status, 503);
}

TEST_F(FeedServerTest, ControlSetsFaultsAndTheClockAtRunTime) {
    // The fault's text has an equals sign of its own, so the value must run on past it: here it is
    // "status=502".
    HttpResult r = fetch(url("/_control/fault", "path=/feeds/news.xml&fault=status=502"), "POST");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(fetch(url("/feeds/news.xml")).status, 502);
    // Shows that the fault is bound to its path and did not spread to another feed.
    EXPECT_EQ(fetch(url("/feeds/bulletins.xml")).status, 200);

    EXPECT_EQ(fetch(url("/_control/fault", "path=/feeds/news.xml&fault=none")).status, 405)
        << "a GET changes nothing";
    // Proves that the refused GET really left the fault in place, beyond merely answering 405.
    EXPECT_EQ(fetch(url("/feeds/news.xml")).status, 502);
    EXPECT_EQ(fetch(url("/_control/fault", "path=/feeds/news.xml&fault=bogus"), "POST").status, 400);
    // "empty" is a valid fault, so what is refused here is the path without its leading slash.
    EXPECT_EQ(fetch(url("/_control/fault", "path=news&fault=empty"), "POST").status, 400);
    // "none" lifts the fault, and the feed answers normally again.
    EXPECT_EQ(fetch(url("/_control/fault", "path=/feeds/news.xml&fault=none"), "POST").status, 200);
    EXPECT_EQ(fetch(url("/feeds/news.xml")).status, 200);

    EXPECT_EQ(fetch(url("/_control/now", "date=2011-07-18T12:00:00Z"), "POST").status, 200);
    // Noon on 18 July lies two days after the base day, when the playoff is over.
    EXPECT_EQ(server->state(), ChampionshipState::Final);
    EXPECT_EQ(fetch(url("/_control/now", "date=yesterday"), "POST").status, 400);
    // Moves the calendar and not the clock: the base day becomes the date given, a year on.
    EXPECT_EQ(fetch(url("/_control/base", "date=2012-07-14T12:00:00Z"), "POST").status, 200);
    EXPECT_EQ(server->calendar().baseDay(), QDate(2012, 7, 14));
    EXPECT_EQ(fetch(url("/_control/nothing"), "POST").status, 404);

    // The live rows can be sent elsewhere, to an rtmp or rtmpt application only.
    EXPECT_EQ(fetch(url("/_control/live", "url=rtmp://127.0.0.1:18083/live"), "POST").status, 200);
    // The address given is only the application; the feed adds the name of the stream, here
    // "/radio".
    EXPECT_TRUE(server->get("/feeds/videostreaming.xml").body.contains("rtmp://127.0.0.1:18083/live/radio"));
    EXPECT_EQ(fetch(url("/_control/live", "url=file:///etc/passwd"), "POST").status, 400);
    // The refused address has not replaced the one set before.
    EXPECT_EQ(server->liveUrl(), "rtmp://127.0.0.1:18083/live");
}

TEST(FaultText, ReadsWhatTheCommandLineAndControlTake) {
    struct Case { const char* text; bool ok; Fault::Kind kind; int delay; };
    // A delay may stand alone or before one kind of fault, but two kinds exclude each other.
    // Letter case does not matter, trickle needs both its numbers, and truncate takes no value.
    // "none" is a valid text that means no fault, while an empty text is an error.
    const Case cases[] = {
        {"delay=250", true, Fault::Kind::None, 250},
        {"status=503", true, Fault::Kind::Status, 0},
        {"delay=100,truncate", true, Fault::Kind::Truncate, 100},
        {"MALFORMED", true, Fault::Kind::Malformed, 0},
        {"empty", true, Fault::Kind::Empty, 0},
        {"reset", true, Fault::Kind::Reset, 0},
        {"trickle=8/20", true, Fault::Kind::Trickle, 0},
        {"none", true, Fault::Kind::None, 0},
        {"", false, Fault::Kind::None, 0},
        {"status=99", false, Fault::Kind::None, 0},
        {"status=abc", false, Fault::Kind::None, 0},
        {"delay=-5", false, Fault::Kind::None, 0},
        {"reset,empty", false, Fault::Kind::None, 0},
        {"trickle=8", false, Fault::Kind::None, 0},
        {"truncate=1", false, Fault::Kind::None, 0},
        {"explode", false, Fault::Kind::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto f = Fault::parse(QString::fromLatin1(c.text));
        // Fatal, so that an unexpected result is not read further; for the rows that are meant to
        // be refused the loop then goes on.
        ASSERT_EQ(f.has_value(), c.ok);
        if (!f)
            continue;
        EXPECT_EQ(f->kind, c.kind);
        EXPECT_EQ(f->delayMs, c.delay);
        // Compares the written forms, as the input may be spelled differently: the text for
        // "MALFORMED" only has to reproduce itself once it has been written out.
        EXPECT_EQ(Fault::parse(f->toString())->toString(), f->toString()) << "round trip";
    }
    // The table has columns for kind and delay only, so the numbers of status and trickle are
    // checked here.
    EXPECT_EQ(Fault::parse("status=503")->status, 503);
    EXPECT_EQ(Fault::parse("trickle=8/20")->trickleBytes, 8);
    EXPECT_EQ(Fault::parse("trickle=8/20")->trickleIntervalMs, 20);
}

TEST(Tokens, DatesAreLaidAroundTheBaseDayInEachLayout) {
    // The expected texts below follow from these values: base day 16 July, clock 11:05:42 UTC,
    // state Mid.
    TokenExpander::Context c{"http://127.0.0.1:4242", SampleCalendar(QDate(2011, 7, 16)),
                             QDateTime::fromString("2011-07-16T11:05:42Z", Qt::ISODate), ChampionshipState::Mid,
                             "rtmp://127.0.0.1:1/live"};
    struct Case { const char* in; const char* out; };
    // A date token holds the layout, the days from the base day and the venue's time, so -2 and
    // 06:30 give 14 July at half past six. The weather layout is in UTC too: 07:00 becomes 060000.
    // A now token drops the seconds and adds its minutes, so -20 turns 11:05 into 10:45. A pick
    // token chooses by the state, where Mid takes the second of three, and a choice may be empty.
    const Case cases[] = {
        {"{{base}}/feeds/x.xml", "http://127.0.0.1:4242/feeds/x.xml"},
        {"{{live}}/radio", "rtmp://127.0.0.1:1/live/radio"},
        {"{{date:uk:-2:06:30}}", "14-07-2011T06:30:00"},
        {"{{date:ukday:1:00:00}}", "17-07-2011"},
        // Venue time is an hour ahead of UTC, across midnight too.
        {"{{date:utc:-2:06:30}}", "2011-07-14T05:30:00"},
        {"{{date:utc:0:00:30}}", "2011-07-15T23:30:00"},
        {"{{date:weather:0:07:00}}", "16072011T060000"},
        {"{{date:rfc822:-2:06:30}}", "Thu, 14 Jul 2011 06:30:00 +0100"},
        {"{{date:news:-1:20:15}}", "Fri, 15 Jul 2011 20:15"},
        {"{{now:utc}}", "2011-07-16T11:05:00"},
        {"{{now:weather:-20}}", "16072011T104500"},
        {"{{pick:a|b|c}}", "b"},
        {"x=\"{{pick:|on|}}\"", "x=\"on\""},
        {"no tokens { here }", "no tokens { here }"},
    };
    for (const Case& k : cases) {
        QStringList problems;
        EXPECT_EQ(TokenExpander::expand(k.in, c, &problems), QByteArray(k.out)) << k.in;
        // Text without tokens, single braces included, must not be reported as a problem either.
        EXPECT_TRUE(problems.isEmpty()) << k.in;
    }
    // One mistake each: an unknown layout, a day that is no number, an offset with a plus sign,
    // two choices where three are needed, and an unknown token. Such a token stays in the output
    // unchanged and adds exactly one problem.
    for (const char* bad : {"{{date:iso:0:06:30}}", "{{date:uk:x:06:30}}", "{{now:utc:+5}}", "{{pick:a|b}}", "{{what}}"}) {
        QStringList problems;
        EXPECT_EQ(TokenExpander::expand(bad, c, &problems), QByteArray(bad)) << "left as it stands";
        EXPECT_EQ(problems.size(), 1) << bad;
    }
    // The generator's builders write what the expander reads.
    EXPECT_EQ(TokenExpander::expand(TokenExpander::date("uk", -2, QTime(6, 30)).toUtf8(), c), "14-07-2011T06:30:00");
    // The builder takes minutes back from the clock as a positive number: 5 turns 11:05 into
    // 11:00.
    EXPECT_EQ(TokenExpander::expand(TokenExpander::now("utc", 5).toUtf8(), c), "2011-07-16T11:00:00");
}

TEST(ByteRanges, OneRangeIsServedAndAnyOtherIsTheWholeBody) {
    using K = ByteRange::Kind;
    struct Case { const char* header; qint64 size; K kind; qint64 first, last; const char* contentRange; };
    // First and last are both inclusive, so the last byte of 1000 is 999 and "-50" starts at 950.
    // A header that is not a single well-formed range is ignored and the whole body served, while
    // a well-formed one that hits no byte is unsatisfiable. An empty body has no byte to hit, so
    // even "bytes=0-" is unsatisfiable there.
    const Case cases[] = {
        {"", 1000, K::Whole, 0, 999, nullptr},
        {"bytes=0-", 1000, K::Partial, 0, 999, "bytes 0-999/1000"},
        {"bytes=100-199", 1000, K::Partial, 100, 199, "bytes 100-199/1000"},
        {"bytes=999-999", 1000, K::Partial, 999, 999, "bytes 999-999/1000"},
        {"bytes=990-5000", 1000, K::Partial, 990, 999, "bytes 990-999/1000"},   // the end is clamped
        {"bytes=-50", 1000, K::Partial, 950, 999, "bytes 950-999/1000"},        // the last 50 bytes
        {"bytes=-5000", 1000, K::Partial, 0, 999, "bytes 0-999/1000"},
        {" bytes= 10 - 20 ", 1000, K::Partial, 10, 20, "bytes 10-20/1000"},
        {"bytes=1000-", 1000, K::Unsatisfiable, 0, 0, "bytes */1000"},          // starts past the end
        {"bytes=5000-6000", 1000, K::Unsatisfiable, 0, 0, "bytes */1000"},
        {"bytes=-0", 1000, K::Unsatisfiable, 0, 0, "bytes */1000"},
        {"bytes=0-", 0, K::Unsatisfiable, 0, 0, "bytes */0"},
        {"bytes=200-100", 1000, K::Whole, 0, 999, nullptr},                     // not a range: ignored
        {"bytes=0-1,5-6", 1000, K::Whole, 0, 999, nullptr},
        {"items=0-1", 1000, K::Whole, 0, 999, nullptr},
        {"bytes=x-", 1000, K::Whole, 0, 999, nullptr},
        {"bytes=+5-", 1000, K::Whole, 0, 999, nullptr},
        {"bytes=-", 1000, K::Whole, 0, 999, nullptr},
        {"bytes=99999999999999999999-", 1000, K::Whole, 0, 999, nullptr},      // overflows: ignored
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.header);
        const ByteRange r = ByteRange::parse(k.header, k.size);
        EXPECT_EQ(r.kind(), k.kind);
        // There is no range to compare here: the zeros in these rows only fill the columns, and
        // the header names just the size.
        if (k.kind == K::Unsatisfiable) {
            EXPECT_EQ(r.contentRange(), k.contentRange);
            continue;
        }
        EXPECT_EQ(r.first(), k.first);
        EXPECT_EQ(r.last(), k.last);
        // Null in the rows for the whole body, where no Content-Range is expected.
        if (k.contentRange) {
            EXPECT_EQ(r.contentRange(), k.contentRange);
        }
    }
}

// On the wire: the status, Content-Range, Content-Length and Accept-Ranges a player relies on to
// seek, the bytes of the range asked for, and the clip's own query choosing nothing.
TEST_F(FeedServerTest, ClipsAnswerByteRanges) {
    // The layout gives the file without a leading slash, which a request path needs.
    const QString clip = "/" + SampleLayout::videoClip(1).file;
    const QByteArray file = server->get(clip).body;
    // The row for bytes 5000 to 5999 needs a clip longer than 6000 bytes, or its end would be
    // clamped.
    ASSERT_GT(file.size(), 10000);
    const QByteArray size = QByteArray::number(file.size());
    const QByteArray target = clip.toUtf8() + "?quality=high&format=mp4";
    struct Case { QByteArray range; int status; qint64 first, length; QByteArray contentRange; };
    // The range 5000-5999 includes both ends and so is 1000 bytes long. The last row starts at the
    // size itself, one past the last byte, and is refused with 416. An empty range stands for a
    // request without the header, which gets 200 and no Content-Range.
    const QList<Case> cases = {
        {"", 200, 0, file.size(), ""},
        {"bytes=0-", 206, 0, file.size(), "bytes 0-" + QByteArray::number(file.size() - 1) + "/" + size},
        {"bytes=5000-5999", 206, 5000, 1000, "bytes 5000-5999/" + size},
        {"bytes=-100", 206, file.size() - 100, 100,
         "bytes " + QByteArray::number(file.size() - 100) + "-" + QByteArray::number(file.size() - 1) + "/" + size},
        {"bytes=" + size + "-", 416, 0, 0, "bytes */" + size},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range.toStdString());
        const RawAnswer a = rawGet(server->port(), target, c.range.isEmpty() ? QByteArray() : "Range: " + c.range + "\r\n");
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.headers.value("accept-ranges"), "bytes");
        EXPECT_EQ(a.headers.value("content-range"), c.contentRange);
        // Compared with the bytes received and not with the table, so it holds for the 416 answer
        // as well.
        EXPECT_EQ(a.headers.value("content-length").toLongLong(), a.body.size());
        if (c.status == 416)
            continue;
        EXPECT_EQ(a.headers.value("content-type"), "video/mp4");
        EXPECT_EQ(a.body.size(), c.length);
        // Compared as a truth value, so that a failure does not print the whole clip.
        EXPECT_TRUE(a.body == file.mid(c.first, c.length)) << "the bytes of the range";
    }
    // What was asked is kept by path, the query aside: a seek can be seen from outside.
    const QList<QByteArray> asked = server->rangesAsked(clip);
    // As many entries as requests: one without a Range is recorded too, and so is the refused one.
    // The order is that of asking, which makes index 2 the third case.
    ASSERT_EQ(asked.size(), cases.size());
    EXPECT_EQ(asked[2], "bytes=5000-5999");
    // A missing clip is 404 even when a range is asked for; the file is looked for before the
    // range counts.
    EXPECT_EQ(rawGet(server->port(), "/media/nosuch.mp4", "Range: bytes=0-\r\n").status, 404);
}

TEST(FeedServerLive, TheLiveAddressIsAnRtmpApplication) {
    FeedServer server(sampleRoot());
    EXPECT_EQ(server.liveUrl(), FeedServer::DEFAULT_LIVE_URL);
    // Refused for another scheme, a missing host, text that is no address, a query, and an empty
    // text.
    for (const char* bad : {"http://127.0.0.1/live", "rtmp://", "not a url", "rtmp://127.0.0.1/live?x=1", ""})
        EXPECT_FALSE(server.setLiveUrl(bad)) << bad;
    EXPECT_EQ(server.liveUrl(), FeedServer::DEFAULT_LIVE_URL) << "a refused address changes nothing";
    // The tunnelled scheme is accepted as well, and the slash at the end must not be doubled when
    // the stream's name is added: the feed shows "/live/stream_800".
    ASSERT_TRUE(server.setLiveUrl("rtmpt://127.0.0.1:18081/live/"));
    pugi::xml_document doc;
    ASSERT_TRUE(wellFormed(server.get("/feeds/videostreaming.xml").body, &doc));
    QStringList urls;
    for (pugi::xml_node s : doc.document_element().children("stream"))
        urls << s.attribute("url").value();
    // The list is compared in the order of the feed, so moving a stream also fails this check.
    EXPECT_EQ(urls, (QStringList{"rtmpt://127.0.0.1:18081/live/stream_800", "rtmpt://127.0.0.1:18081/live/stream_400",
                                 "rtmpt://127.0.0.1:18081/live/radio"}));
}

TEST(FeedServerNoSample, MissingFolderServesNothingButThePing) {
    FeedServer server(QStringLiteral(FENMARK_BINARY_DIR "/no-such-sample"));
    EXPECT_FALSE(server.isReady());
    // A missing sample does not keep the server from listening; it answers 404 for the documents,
    // and the ping still works.
    ASSERT_TRUE(server.listen());
    EXPECT_EQ(fetch(server.configUrl()).status, 404);
    EXPECT_EQ(fetch(QUrl(server.baseUrl().toString() + "/ping")).status, 200);
}

TEST(StandaloneServer, ServesTheSampleWithTheFlagsGiven) {
    QProcess proc;
    proc.setProgram(QStringLiteral(FENMARK_BINARY_DIR "/fenmark-feedserver"));
    // Port 0 lets the system pick a free port, which the test learns from the first line of
    // output. The two --fault flags show that the option can be repeated and can carry a delay
    // together with a kind.
    proc.setArguments({"--root", sampleRoot(), "--port", "0", "--date", "2011-07-16T12:00:00Z",
                       "--now", "2011-07-17T18:40:00Z", "--fault", "/feeds/weather.xml:status=504",
                       "--fault", "/feeds/news.xml:delay=50,empty", "--live", "rtmp://127.0.0.1:18086/live",
                       "--log-clips"});
    proc.start();
    ASSERT_TRUE(proc.waitForStarted(5000)) << "build fenmark-feedserver first: " << qPrintable(proc.program());
    QByteArray out;
    // The line may arrive in pieces, so reading goes on to the line break. The loop also ends when
    // nothing comes for five seconds or the process has exited, and the check of the line then
    // fails.
    while (!out.contains('\n') && proc.waitForReadyRead(5000))
        out += proc.readAllStandardOutput();
    const QByteArray line = out.trimmed();
    ASSERT_TRUE(line.startsWith("listening on http://127.0.0.1:")) << line.constData();
    const QUrl base(QString::fromLatin1(line.mid(QByteArray("listening on ").size())));
    ASSERT_GT(base.port(), 0);

    // Works like url() in the fixture, but against the address the separate process printed.
    auto at = [&](const QString& path, const QString& query = {}) {
        QUrl u = base;
        u.setPath(path);
        u.setQuery(query);
        return fetch(u);
    };
    EXPECT_EQ(at("/ping").status, 200);
    EXPECT_EQ(at("/feeds/weather.xml").status, 504);
    const HttpResult news = at("/feeds/news.xml");
    EXPECT_EQ(news.status, 200);
    // An empty body with status 200 is the second half of "delay=50,empty".
    EXPECT_TRUE(news.body.isEmpty());
    pugi::xml_document doc;
    ASSERT_TRUE(wellFormed(at(SampleLayout::configPath(), SampleLayout::configQuery()).body, &doc));
    int settings = 0;
    QString playOff, start, live;
    // The settings are found by their position, counted from 0, so a setting added or moved in the
    // sample changes what the indices 3, 7 and 8 stand for.
    for (pugi::xml_node s : doc.document_element().child("settings").children("setting")) {
        if (settings == 3)
            live = s.attribute("value").value();
        if (settings == 7)
            start = s.attribute("value").value();
        if (settings == 8)
            playOff = s.attribute("value").value();
        ++settings;
    }
    EXPECT_EQ(settings, 17);
    EXPECT_EQ(start, "14-07-2011T06:30:00");
    EXPECT_EQ(playOff, "true") << "the clock given is in the playoff";
    EXPECT_EQ(live, "rtmp://127.0.0.1:18086/live/stream_800");
    // Each clip request is logged with its range.
    EXPECT_EQ(rawGet(quint16(base.port()), "/" + SampleLayout::holeClip().file.toUtf8(), "Range: bytes=10-20\r\n").status,
              206);
    // Starts over with fresh output. The log comes through a pipe from another process and may
    // arrive later than the HTTP answer, so the loop waits for it.
    out = proc.readAllStandardOutput();
    while (!out.contains("clip ") && proc.waitForReadyRead(5000))
        out += proc.readAllStandardOutput();
    // The line break belongs to the check: it shows that nothing follows the range.
    EXPECT_TRUE(out.contains("clip /" + SampleLayout::holeClip().file.toUtf8() + " bytes=10-20\n")) << out.constData();
    EXPECT_EQ(QUrl(doc.document_element().child("feeds").child("feed").attribute("value").value()).port(),
              base.port());

    proc.terminate();
    // Waits for the exit, because destroying a QProcess that still runs kills the process.
    proc.waitForFinished(5000);
}

TEST(StandaloneServer, RefusesBadFlags) {
    // Each row has one thing wrong. A missing folder is fatal for the program, although the
    // FeedServer class itself goes on and answers the ping.
    for (const QStringList& args : {QStringList{"--root", "/no/such/folder"},
                                    QStringList{"--root", sampleRoot(), "--fault", "explode"},
                                    QStringList{"--root", sampleRoot(), "--date", "soon"},
                                    QStringList{"--root", sampleRoot(), "--live", "http://127.0.0.1/live"}}) {
        QProcess proc;
        proc.start(QStringLiteral(FENMARK_BINARY_DIR "/fenmark-feedserver"), args);
        // A program that took the bad flag would go on serving, so the wait would run out after
        // five seconds and fail the test here.
        ASSERT_TRUE(proc.waitForFinished(5000)) << qPrintable(args.join(' '));
        EXPECT_NE(proc.exitCode(), 0) << qPrintable(args.join(' '));
    }
}

}  // namespace
}  // namespace feedserver::test
