// The whole app on fixture HTTP: launch, configuration, the tab bar's first page and its feed.
#include "app/App.h"
#include "app/navigation/TabController.h"
#include "app/shell/MainSwf.h"
#include "feedserver/FeedServer.h"
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/net/FakeNetwork.h"
#include "platform/store/MemoryStore.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString PROBE = QStringLiteral("http://feeds.test/ping");
const QString CONFIG = QStringLiteral("http://feeds.test/en/Feeds/Android.aspx?FeedName=Config");

// Builds a platform on virtual time with a fake network, a memory store and the sample
// configuration, all in place before a test creates the app.
class AppLaunchTest : public ::testing::Test {
protected:
    rt::Platform platform{rt::Scheduler::Virtual};
    // Declared after platform because it takes that platform's scheduler. The fixture keeps its
    // own pointer so that requestedAt() can read the recorded requests.
    std::shared_ptr<rt::FakeNetwork> net = std::make_shared<rt::FakeNetwork>(&platform.scheduler());
    QString newsUrl;

    void SetUp() override {
        platform.setNetwork(net);
        platform.setStore(std::make_shared<rt::MemoryStore>());
        platform.setLog(std::make_shared<rt::DebugLog>(true));
        platform.settings().set(QStringLiteral("pollUrl"), PROBE);
        platform.settings().set(QStringLiteral("configFeedUrl"), CONFIG);
        net->setBody(PROBE, "ok");
        // The sample configuration, its feed addresses moved onto the fixture host.
        feedserver::FeedServer sample(QStringLiteral(FENMARK_SOURCE_DIR "/sample"));
        const QString base = sample.baseUrl().toString();
        QByteArray config = sample.get(QStringLiteral("/en/Feeds/Android.aspx"), QUrlQuery("FeedName=Config")).body;
        // The replaced host must match the one in CONFIG and PROBE, since the fixture serves its
        // answers under that name.
        config.replace(base.toUtf8(), "http://feeds.test");
        net->setBody(CONFIG, config);
        auto m = QRegularExpression(QStringLiteral("name=\"News\" value=\"([^\"]+)\"")).match(QString::fromUtf8(config));
        ASSERT_TRUE(m.hasMatch());
        // The address is cut out of raw XML, so "&amp;" has to become "&" before it can equal the
        // requested URL.
        newsUrl = m.captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    }
    // Gives the time of the first request for exactly this URL, or -1 if there was none.
    qint64 requestedAt(const QString& url) const {
        for (const auto& r : net->requests())
            if (r.url == url)
                return r.at;
        return -1;
    }
};

TEST_F(AppLaunchTest, ConfigurationThenTabBarThenTheNewsFeed102msAfterTheConfiguration) {
    fenmark::App app(platform);
    // This moves the virtual clock by five seconds, so the launch runs without real waiting.
    platform.scheduler().advance(5000);

    const qint64 configAt = requestedAt(CONFIG);
    // The bound also rejects the -1 of a request that was never made.
    ASSERT_GE(configAt, 4000) << "the configuration is asked for once the app has launched";
    auto& shell = app.shell();
    EXPECT_EQ(shell.teeTimesList.size(), 8) << "the settings were applied";
    auto tabs = fenmark::navigation::TabController::getInstance();
    ASSERT_TRUE(tabs->built());
    // The configuration answers on the next turn; the tab bar's 2 ms call and the 100 ms request follow.
    const qint64 newsAt = requestedAt(newsUrl);
    // Checked before the subtraction, which would turn a missing request into a misleading
    // difference.
    ASSERT_GE(newsAt, 0) << newsUrl.toStdString();
    // An exact comparison works because the times come from the virtual clock: 2 ms plus 100 ms
    // gives 102.
    EXPECT_EQ(newsAt - configAt, 102);
}

} // namespace
