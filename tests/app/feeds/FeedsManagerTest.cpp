/*
 * Checks when the feeds manager loads a feed, when it serves cached rows instead, and where a
 * success or failure ends up. Before a content feed is requested the configuration is loaded,
 * because it fills the table of addresses and stamps; _getFeedURL then starts the request, wait
 * lets the reply arrive, and the reader set for the feed receives the parsed document. A failure
 * ends in a panel, a controller call or the alert with its retry button. Outcomes are read from
 * the fixture's network, controller, panel, shell and alert, whose records add up until a test
 * clears them.
 */
#include "FeedsTestSupport.h"

#include <stdexcept>

using namespace fenmark;
using namespace fenmark::testing_support;

namespace {

class FeedsManagerTest : public FeedsFixture {
protected:
    struct Read {
        QString reader;
        QString root; // local name of the document element; empty for a document without one
    };
    // Entries stand in the order the readers ran, so a load that was cancelled or replaced shows
    // up as a missing entry.
    std::vector<Read> reads;

    // Readers that only record what reached them.
    void recordReaders(const QStringList& keys) {
        // The key is captured by value because the reader runs later, when the loop variable is
        // gone. These readers store no rows, so they leave the caches as the test set them.
        for (const QString& key : keys)
            fm->setReader(key, [this, key](FeedsManager&, const rt::XmlDocument& doc) {
                reads.push_back({key, doc.root() ? doc.root().localName() : QString()});
            });
    }
    // The smallest document with a root element: doc("rss") is <rss/>.
    static QByteArray doc(const char* root) { return QByteArray("<") + root + "/>"; }
};

TEST(FeedsManagerStatic, StampRule) {
    // A true result means the fresh stamp is newer than the stored one and the feed has to load.
    // Equal stamps give false, which is what lets cached rows be served.
    struct Case {
        const char* stored;
        const char* fresh;
        bool later;
    } cases[] = {
        {"2011-07-14T10:00:00", "2011-07-14T10:00:00", false},
        {"2011-07-14T10:00:00", "2011-07-14T10:00:01", true},
        {"2011-07-14T10:00:01", "2011-07-14T10:00:00", false},
        {"2011-01-31T10:00:00", "2011-02-01T09:00:00", true}, // later day, earlier hour
        {"2011-02-01T09:00:00", "2011-01-31T10:00:00", false},
        {"2010-12-31T23:59:59", "2011-01-01T00:00:00", true},
        {"2011-07-14T10:59:00", "2011-07-14T11:00:00", true},
        {"2011-07-14T10:00:00", "garbage", true}, // unreadable stamps load rather than serve stale rows
    };
    for (const Case& c : cases)
        EXPECT_EQ(FeedsManager::_compareTimeStamp(c.stored, c.fresh), c.later) << c.stored << " -> " << c.fresh;
}

TEST(FeedsManagerStatic, RequestUrlsWithQueries) {
    // An ordinary query is one name and one value, split at the first "=", so
    // "playerID=34&admin=1" stays a single parameter with its "&" and second "=" encoded. Tee
    // times differ: the query starts with a bare event id, which is given the name eventid, and
    // the day is split off at the end. "45 00&x=1&day=2" thus gives the id "45 00&x=1" and the day
    // 2.
    struct Case {
        const char* url;
        const char* key;
        const char* query;
        const char* expected;
    } cases[] = {
        {"http://f/news.xml", "news", "", "http://f/news.xml"},
        {"http://f/news.xml", "news", "newsid={6F9619FF-8B86}", "http://f/news.xml?newsid=%7B6F9619FF-8B86%7D"},
        {"http://f/s.aspx?lang=en", "statistics", "playerID=34", "http://f/s.aspx?lang=en&playerID=34"},
        {"http://f/s.aspx?", "statistics", "playerID=34", "http://f/s.aspx?playerID=34"},
        // an existing parameter of the name is kept, the new one appended
        {"http://f/s.aspx?playerID=1", "statistics", "playerID=2", "http://f/s.aspx?playerID=1&playerID=2"},
        {"http://f/t.aspx?", "teetimes", "4500&day=2", "http://f/t.aspx?eventid=4500&day=2"},
        {"http://f/t.aspx", "teetimes", "4501&day=4", "http://f/t.aspx?eventid=4501&day=4"},
        // values from outside are encoded; a value holding "=" arrives whole
        {"http://f/news.xml", "news", "newsid={a=b}", "http://f/news.xml?newsid=%7Ba%3Db%7D"},
        {"http://f/s.aspx", "statistics", "playerID=34&admin=1", "http://f/s.aspx?playerID=34%26admin%3D1"},
        {"http://f/t.aspx?", "teetimes", "45 00&x=1&day=2", "http://f/t.aspx?eventid=45%2000%26x%3D1&day=2"},
        {"http://f/t.aspx?", "teetimes", "4500&day=2#x", "http://f/t.aspx?eventid=4500&day=2%23x"},
    };
    // The joint depends on the address: "?" is added when it has none, nothing when it ends in
    // "?", and "&" when a parameter is already there.
    for (const Case& c : cases)
        EXPECT_EQ(FeedsManager::buildRequestUrl(c.url, c.key, c.query), QString(c.expected)) << c.query;
}

TEST(FeedsManagerStatic, ConfigurationNames) {
    // The names in the configuration are not the keys that requests use, so they are converted
    // while the feed table is filled.
    EXPECT_EQ(FeedsManager::_convertName("PlayerScorecards"), "statistics");
    EXPECT_EQ(FeedsManager::_convertName("CourseVideos"), "holes");
    EXPECT_EQ(FeedsManager::_convertName("VideoOnDemand"), "videos");
    EXPECT_EQ(FeedsManager::_convertName("Bulletin"), "bulletins");
    EXPECT_TRUE(FeedsManager::_convertName("leaderboard").isNull()) << "names are matched exactly";
}

TEST_F(FeedsManagerTest, OnlyGetInstanceMakesTheManager) {
    EXPECT_EQ(FeedsManager::getInstance(), fm);
    // A second manager compiles, so the guard can only act at run time, by throwing from the
    // constructor.
    try {
        FeedsManager other;
        FAIL() << "made without the key";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "[FeedsManager] Singleton. Use getInstance()");
    }
}

TEST_F(FeedsManagerTest, ConfigurationFillsTheTableAndHandsSettingsAndSchedulesToTheShell) {
    EXPECT_FALSE(fm->_readXMLManager("unknown")) << "a key without a reader has none";
    ASSERT_TRUE(fm->_readXMLManager("config"));
    loadConfig();
    EXPECT_EQ(requests(CONFIG_URL), 1);

    const auto& table = fm->feedTable();
    ASSERT_EQ(table.size(), 12);
    EXPECT_EQ(table[0], (QStringList{"leaderboard", "http://feeds.test/leaderboard.xml", "2011-07-14T10:00:00"}));
    EXPECT_EQ(table[7][0], "teetimes");
    EXPECT_EQ(table[9][0], "videoStreaming");
    // The row of an unknown name stays in the table with a null key, which is why the table has 12
    // rows here.
    EXPECT_TRUE(table[11][0].isNull()) << "an unknown configuration name maps to no feed";
    ASSERT_EQ(fm->settingsRows().size(), 18);
    // The shell applies settings by position, so an entry without a value must still take up its
    // row, or the settings after it would move.
    EXPECT_EQ(fm->settingsRows()[6], (QStringList{"unused", ""})) << "a missing value reads as empty";

    // The shell applied them: settings by position, windows from the schedules, a reload armed.
    EXPECT_EQ(shell->config_refresh_ms, 300000);
    EXPECT_EQ(shell->eventid, "4501");
    EXPECT_TRUE(shell->live_video);
    EXPECT_EQ(shell->videoArray.size(), 4);
    EXPECT_EQ(shell->ropesArray.size(), 4);
    EXPECT_EQ(shell->audioArray.size(), 2);
    EXPECT_TRUE(shell->pollTimerPending());

    // A request for the unknown name finds nothing.
    fm->_getFeedURL(QString(), true);
    // The only request is the configuration's own. A null key must not match the row whose name is
    // null, or that row's address would be loaded.
    EXPECT_EQ(net->requests().size(), 1u);
}

TEST_F(FeedsManagerTest, CacheRuleServesRowsOnlyWhileTheStampStands) {
    loadConfig();
    const QString NEWS = QStringLiteral("http://feeds.test/news.xml");
    net->setBody(NEWS, doc("rss"));
    int rowsRead = 0;
    // This reader fills the cache itself. If it stored nothing, the unforced request further down
    // would load again instead of being served.
    fm->setReader("news", [&rowsRead](FeedsManager& m, const rt::XmlDocument&) {
        FeedsManagerTestAccess::rows(m, "news") = {{"Story", "guid-1"}, {"Story 2", "guid-2"}};
        ++rowsRead;
    });

    // Never requested: loads, and the stamp is stored.
    fm->_getFeedURL("news", false);
    wait(10);
    EXPECT_EQ(requests(NEWS), 1);
    EXPECT_EQ(rowsRead, 1);
    // The stored stamp is the one from the configuration's table, not something read from the
    // reply.
    EXPECT_EQ(fm->storedTimeStamp("news"), "2011-07-14T10:00:00");

    // Same stamp, rows cached: the cache itself goes to the controller, nothing is loaded.
    fm->_getFeedURL("news", false);
    wait(10);
    EXPECT_EQ(requests(NEWS), 1);
    // The load before this made no controller call, because the test's reader makes none, so the
    // single call comes from serving the cache.
    ASSERT_EQ(controller->calls.size(), 1u);
    EXPECT_EQ(controller->calls[0].op, "updateContent");
    EXPECT_EQ(controller->calls[0].arg, "news");
    EXPECT_EQ(controller->calls[0].list, &fm->newsArray()) << "screens get the cache, not a copy";

    // Forced: loads whatever the stamp.
    fm->_getFeedURL("news", true);
    wait(10);
    EXPECT_EQ(requests(NEWS), 2);

    // A later stamp in a new configuration: loads again.
    net->setBody(CONFIG_URL, configXml("2011-07-14T10:05:00"));
    // Only the configuration is read anew; the cached news rows are still there. The next request
    // is not forced, so the move from 10:00 to 10:05 alone makes it load.
    fm->loadConfig();
    wait(10);
    fm->_getFeedURL("news", false);
    wait(10);
    EXPECT_EQ(requests(NEWS), 3);
    EXPECT_EQ(fm->storedTimeStamp("news"), "2011-07-14T10:05:00");

    // An empty cache always loads.
    FeedsManagerTestAccess::rows(*fm, "news").clear();
    fm->setReader("news", {});
    // The stored stamp and the table's stamp are both 10:05 here, so the empty cache is the only
    // reason to load.
    fm->_getFeedURL("news", false);
    wait(10);
    EXPECT_EQ(requests(NEWS), 4);
}

TEST_F(FeedsManagerTest, StampIsStoredWhenAskedSoAFailedLoadLeavesTheOlderCacheInPlace) {
    loadConfig();
    const QString WEATHER = QStringLiteral("http://feeds.test/weather.xml?lang=en");
    // Rows are put in the cache without a request, so they exist while no stamp is stored for the
    // feed.
    FeedsManagerTestAccess::rows(*fm, "weather") = {{"Sunny"}};
    net->setBody(WEATHER, "down", 503);
    net->setBody(CONFIG_URL, configXml("2011-07-14T11:00:00"));
    fm->loadConfig();
    wait(10);

    fm->_getFeedURL("weather", false); // no stamp yet: loads, fails, shows the cache
    wait(10);
    EXPECT_EQ(requests(WEATHER), 1);
    // The stamp was taken over when the request was made, so the 503 did not hold it back.
    EXPECT_EQ(fm->storedTimeStamp("weather"), "2011-07-14T11:00:00");
    ASSERT_EQ(controller->calls.size(), 1u);
    EXPECT_EQ(controller->calls[0].op, "updateContent");

    // 11:00 now stands against 11:00, so the older rows are served without another try. They stay
    // until a later stamp arrives or a request is forced.
    fm->_getFeedURL("weather", false); // stamp stands: the older cache, no load
    wait(10);
    EXPECT_EQ(requests(WEATHER), 1);
    EXPECT_EQ(controller->calls.size(), 2u);
}

TEST_F(FeedsManagerTest, QueriesReachTheServerEncoded) {
    loadConfig();
    fm->_getFeedURL("teetimes", true, shell->teeTimesList[1][0]);
    // Read without waiting, because the address is known as soon as the request has started. The
    // next request then replaces this load.
    EXPECT_EQ(lastRequest(), "http://feeds.test/teetimes.aspx?eventid=4500&day=2");
    // The fourth argument chooses the reader and the failure route and leaves no trace in the
    // address.
    fm->_getFeedURL("news", true, "newsid={" + QStringLiteral("ab cd") + "}", "readNewsArticle");
    EXPECT_EQ(lastRequest(), "http://feeds.test/news.xml?newsid=%7Bab%20cd%7D");
    fm->_getFeedURL("statistics", true, "playerID=34", "scoreCard");
    EXPECT_EQ(lastRequest(), "http://feeds.test/statistics.xml?playerID=34");
}

// Every failure route, for a load that fails and for a document that cannot be read.
TEST_F(FeedsManagerTest, FailureRoutes) {
    loadConfig();
    // The route depends on the feed, the override and whether rows are cached. News with rows
    // shows them again and without rows shows the panel, yet with readNewsArticle it shows the
    // panel even when the list is cached. Holes and tee times also show the panel despite cached
    // rows.
    struct Case {
        const char* feed;
        const char* override_;
        bool cached;      // rows of an earlier read exist
        const char* op;   // controller call, or "panel"
        const char* arg;  // page/type, or panel key
    } cases[] = {
        {"news", "", false, "panel", "news"},
        {"news", "", true, "updateContent", "news"},
        {"bulletins", "", false, "panel", "bulletins"},
        {"bulletins", "", true, "updateContent", "bulletins"},
        {"weather", "", true, "updateContent", "weather"},
        {"videos", "", false, "panel", "videos"},
        {"videos", "", true, "updateContent", "videos"},
        {"leaderboard", "", false, "panel", "leaderboard"},
        {"leaderboard", "", true, "updateLeaderboard", "leaderboard"},
        {"leaderboard", "following", false, "panel", "followingPlayerError"},
        {"leaderboard", "following", true, "updateLeaderboard", "following"},
        {"playoff", "", false, "panel", "playoff"},
        {"playoff", "", true, "updateSubScreenPlayoffData", "playoff"},
        {"holes", "", true, "panel", "holes"},
        {"teetimes", "", true, "panel", "teetimes"},
        {"news", "readNewsArticle", true, "panel", "news"},
        {"statistics", "players", false, "updateSubScreenContent", "playerProfile"},
        {"players", "readAllPlayers", false, "updateSubScreenContent", "followPlayer"},
        {"statistics", "scoreCard", false, "_removeSubScreen", "scorecard"},
        {"statistics", "", false, "updateSubScreenContent", "statistics"},
    };
    // Empties the caches and then fills at most one, so no case depends on the one before it. With
    // the "following" override only the followed players get a row and the leaderboard stays
    // empty, which shows that the route looks at the right list.
    auto prime = [this](const QString& feed, const QString& override_, bool cached) {
        for (const char* f : {"news", "bulletins", "weather", "videos", "holes", "teetimes"})
            FeedsManagerTestAccess::rows(*fm, f) = cached && feed == f ? FeedRows{{"row"}} : FeedRows{};
        FeedsManagerTestAccess::leaderboard(*fm).clear();
        FeedsManagerTestAccess::following(*fm).clear();
        FeedsManagerTestAccess::playoff(*fm) = PlayoffData();
        if (cached && override_ == "following")
            FeedsManagerTestAccess::following(*fm).append();
        else if (cached && feed == "leaderboard")
            FeedsManagerTestAccess::leaderboard(*fm).append();
        if (cached && feed == "playoff")
            FeedsManagerTestAccess::playoff(*fm).addHole(std::make_shared<PlayoffHoleData>());
    };
    for (int mode = 0; mode < 2; ++mode) {
        // Drops the fixtures set so far, so that the fallback answers whichever address a case
        // asks for.
        net->clearFixtures();
        // mode 0: the server fails; mode 1: it answers a document no reader can use
        net->setFallback(mode == 0 ? rt::FakeNetwork::Fixture{"boom", 500, 0, {}}
                                   : rt::FakeNetwork::Fixture{"<rss><channel>", 200, 0, {}});
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (mode ? "unreadable " : "failed ") << c.feed << "/" << c.override_);
            prime(c.feed, c.override_, c.cached);
            controller->calls.clear();
            panel->keys.clear();
            // Forced, so the cached rows cannot answer the request straight away; a controller
            // call can then only come from the failure route.
            fm->_getFeedURL(c.feed, true, {}, c.override_);
            wait(10);
            if (QString(c.op) == "panel") {
                EXPECT_TRUE(controller->calls.empty());
                EXPECT_EQ(panel->keys, QStringList{c.arg});
                EXPECT_EQ(panel->width, 470);
                EXPECT_EQ(panel->height, 762 - 90);
                EXPECT_EQ(panel->parent, shell.get());
            } else {
                EXPECT_TRUE(panel->keys.isEmpty());
                ASSERT_EQ(controller->calls.size(), 1u);
                const Call& call = controller->calls[0];
                EXPECT_EQ(call.op, c.op);
                EXPECT_EQ(call.arg, c.arg);
                if (call.op == "updateSubScreenContent") {
                    // The sub-screen is still updated, but with no rows to show.
                    EXPECT_EQ(call.rows, 0);
                }
                if (call.op == "updateLeaderboard") {
                    // The same controller call serves the full leaderboard and the followed
                    // players; the flag tells them apart.
                    EXPECT_EQ(call.flag, QString(c.override_) == "following");
                }
                if (call.op == "_removeSubScreen") {
                    EXPECT_TRUE(call.flag) << "the scorecard slides away";
                }
            }
        }
    }
    // Checked after both rounds: failures of content feeds stay with the page and do not raise the
    // alert.
    EXPECT_FALSE(alert()->alertAdded);
}

TEST_F(FeedsManagerTest, ReadersThatThrowOrFindNothingTakeTheRouteAndTheAppCarriesOn) {
    loadConfig();
    const QString NEWS = QStringLiteral("http://feeds.test/news.xml");
    // One reader gives two kinds of failure: a document with a root throws a standard exception,
    // one without a root throws the feeds' own error. Both must be caught by the manager.
    fm->setReader("news", [](FeedsManager&, const rt::XmlDocument& d) {
        if (!d.root())
            throw FeedReadError("no channel");
        throw std::out_of_range("index 7");
    });
    net->setBody(NEWS, "<rss/>");
    fm->_getFeedURL("news", true);
    wait(10);
    EXPECT_EQ(panel->keys, QStringList{"news"});
    EXPECT_TRUE(log->contains("index 7"));

    // An empty reply is a document without elements, handed to the reader.
    net->setBody(NEWS, "  \n");
    fm->_getFeedURL("news", true);
    wait(10);
    // The panel's keys were not cleared in between, so the second "news" belongs to the empty
    // reply.
    EXPECT_EQ(panel->keys, (QStringList{"news", "news"}));
    EXPECT_TRUE(log->contains("no channel"));
}

TEST_F(FeedsManagerTest, ReaderOverrideServesOneCompletionAndErrorOverrideHoldsUntilTheNextRequest) {
    loadConfig();
    recordReaders({"leaderboard", "following"});
    net->setBody("http://feeds.test/leaderboard.xml", doc("leaderboard"));

    // The feed key picks the address, while the last argument picks the reader and the failure
    // route. The leaderboard document therefore goes to the "following" reader.
    fm->_getFeedURL("leaderboard", true, {}, "following");
    EXPECT_EQ(fm->readerOverride(), "following");
    wait(10);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].reader, "following");
    EXPECT_TRUE(fm->readerOverride().isEmpty()) << "consumed by its completion";
    EXPECT_EQ(fm->errorOverride(), "following") << "kept until the next request";

    fm->_getFeedURL("leaderboard", true);
    // Cleared as soon as a request without an override is made, before its reply arrives.
    EXPECT_TRUE(fm->errorOverride().isEmpty());
    wait(10);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[1].reader, "leaderboard");
}

TEST_F(FeedsManagerTest, ConfigurationFailureTakesTheConfigRouteWhateverTheErrorOverride) {
    loadConfig();
    net->setBody("http://feeds.test/leaderboard.xml", "", 500);
    // This load fails and leaves "following" as the error override, which the configuration's
    // failure must then ignore.
    fm->_getFeedURL("leaderboard", true, {}, "following");
    wait(10);
    // Removes the panel that the failed leaderboard has just shown, so an entry found later could
    // only come from the configuration.
    panel->keys.clear();
    net->setBody(CONFIG_URL, "", 500);
    fm->loadConfig();
    wait(10);
    EXPECT_TRUE(panel->keys.isEmpty()) << "not the following panel";
    EXPECT_FALSE(alert()->alertAdded) << "a feed table exists: a failed reload shows nothing";
    EXPECT_EQ(fm->feedTable().size(), 12) << "the last good configuration stays in force";
    EXPECT_TRUE(shell->pollTimerPending()) << "and the reload cycle goes on";
}

TEST_F(FeedsManagerTest, FirstConfigurationFailureShowsTheAlertWhoseButtonLoadsAgain) {
    // A reply that parses but lists no feeds counts as a failure too, just like an error status,
    // broken markup or an empty body.
    struct Case {
        const char* what;
        QByteArray body;
        int status;
    } cases[] = {
        {"server error", "", 500},
        {"malformed", "<config><feeds><feed", 200},
        {"no feeds", "<config><settings><setting name='a' value='1'/></settings></config>", 200},
        {"empty", "", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        net->clearRequests();
        net->setBody(CONFIG_URL, c.body, c.status);
        fm->loadConfig();
        wait(10);
        ASSERT_TRUE(alert()->alertAdded);
        EXPECT_EQ(alert()->lastAlert, (QStringList{"Connection Error", "Please try again.", "OK"}));
        // The table is still empty after each failure, and that is why the alert keeps appearing.
        // Once a table exists, a failed reload is silent.
        EXPECT_TRUE(fm->feedTable().isEmpty());
        alert()->pressButton();
        EXPECT_FALSE(alert()->alertAdded);
        wait(10);
        // The requests were cleared at the start of the case, so the two are the first load and
        // the one started by the button.
        EXPECT_EQ(requests(CONFIG_URL), 2) << "the button runs loadConfig";
        EXPECT_TRUE(alert()->alertAdded) << "the retry failed too and showed its alert again";
        // Closed without a load, for the next case.
        shell->connection = false;
        // While offline loadConfig starts nothing, so this press closes the alert and the count
        // stays at 2.
        alert()->pressButton();
        shell->connection = true;
        wait(10);
        EXPECT_EQ(requests(CONFIG_URL), 2);
    }
    net->setBody(CONFIG_URL, configXml());
    fm->loadConfig();
    wait(10);
    EXPECT_EQ(fm->feedTable().size(), 12);
}

TEST_F(FeedsManagerTest, OfflineRequestShowsTheAlertAndItsButtonRepeatsTheLoad) {
    loadConfig();
    recordReaders({"players"});
    // Set only after the configuration has loaded, since offline the table could not have been
    // filled.
    shell->connection = false;
    fm->_getFeedURL("statistics", true, "playerID=34", "players");
    wait(10);
    EXPECT_EQ(net->requests().size(), 1u) << "only the configuration was requested";
    ASSERT_TRUE(alert()->alertAdded);
    EXPECT_EQ(alert()->lastAlert, (QStringList{"Connection Error", "Please try again.", "OK"}));
    EXPECT_EQ(fm->storedTimeStamp("statistics"), "2011-07-14T10:00:00") << "stored even when only the alert showed";

    shell->connection = true;
    // The fixture stands under the full address with its query. The button has to repeat the
    // query, and the override too, for the "players" reader to get this document.
    net->setBody("http://feeds.test/statistics.xml?playerID=34", doc("stats"));
    alert()->pressButton();
    wait(10);
    EXPECT_EQ(lastRequest(), "http://feeds.test/statistics.xml?playerID=34");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].reader, "players");

    // The configuration ignores the connection flag only at the shell's door: offline, nothing starts.
    shell->connection = false;
    EXPECT_FALSE(fm->loadConfig());
}

TEST_F(FeedsManagerTest, ARepliedRequestThatWasCancelledOrReplacedNeverReachesAReader) {
    loadConfig();
    recordReaders({"news", "weather", "leaderboard"});
    // News is due after 100 and weather after 50, so the news reply is still on its way when
    // weather replaces it after 20.
    net->setFixture("http://feeds.test/news.xml", {doc("rss"), 200, 100, {}});
    net->setFixture("http://feeds.test/weather.xml?lang=en", {doc("weather"), 200, 50, {}});
    net->setFixture("http://feeds.test/leaderboard.xml", {"", 500, 100, {}});

    // Replaced by a newer request.
    fm->_getFeedURL("news", true);
    wait(20);
    fm->_getFeedURL("weather", true);
    // Much longer than either delay, so a news reply that had not been dropped would have reached
    // its reader by now.
    wait(300);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].reader, "weather");

    // Cancelled by a page change: neither its completion nor its failure arrives.
    fm->_getFeedURL("news", true);
    EXPECT_TRUE(fm->contentLoadPending());
    fm->clearLoader();
    EXPECT_FALSE(fm->loading());
    fm->_getFeedURL("leaderboard", true);
    fm->clearLoader();
    wait(300);
    EXPECT_EQ(reads.size(), 1u);
    EXPECT_TRUE(controller->calls.empty());
    // The leaderboard was set to answer 500, so a panel would appear here if its failure had still
    // been delivered.
    EXPECT_TRUE(panel->keys.isEmpty());
    EXPECT_EQ(net->pendingCount(), 0) << "the cancelled requests were closed";
}

TEST_F(FeedsManagerTest, ConfigurationAndOneContentFeedLoadSideBySide) {
    loadConfig();
    recordReaders({"news"});
    // The configuration takes 100 and the news 20, which leaves a stretch in which the content
    // feed is finished and the configuration is not.
    net->setFixture(CONFIG_URL, {configXml("2011-07-14T12:00:00"), 200, 100, {}});
    net->setFixture("http://feeds.test/news.xml", {doc("rss"), 200, 20, {}});
    fm->loadConfig();
    fm->_getFeedURL("news", true);
    fm->clearLoader(); // a page change cancels the content feed only
    fm->_getFeedURL("news", true);
    EXPECT_TRUE(fm->loading());
    wait(50);
    // After 50 there is one read, not two: the first news request was cancelled and only the
    // second reached the reader.
    EXPECT_EQ(reads.size(), 1u);
    EXPECT_TRUE(fm->loading()) << "the configuration is still on its way";
    wait(100);
    EXPECT_FALSE(fm->loading());
    // The new stamp shows that the configuration load survived the clearLoader call made while it
    // was in flight.
    EXPECT_EQ(fm->feedTable()[0][2], "2011-07-14T12:00:00");
}

} // namespace
