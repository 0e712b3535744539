/*
 * Feeds one input at a time to a whole app that runs on a virtual clock and a fake network. A
 * target name is looked up in a table, and the kind found there picks the route: a configuration
 * reload, a page, a sub-screen, or direct calls to the text field and the utilities. The three
 * routes that go through the app set what the network answers, trigger a load, advance the clock
 * so the load can finish, and end with one drawing of the stage. The app is launched once and
 * kept, so what one input leaves behind is there when the next one runs.
 */
#include "FuzzApp.h"

#include "app/App.h"
#include "app/alert/AlertManager.h"
#include "app/feeds/FeedsManager.h"
#include "app/screen/ContentController.h"
#include "app/shell/MainSwf.h"
#include "feedserver/FeedServer.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "platform/log/DebugLog.h"
#include "platform/net/FakeNetwork.h"
#include "platform/store/MemoryStore.h"
#include "platform/text/TextField.h"
#include "toolkit/components/loaders/SpinningLoader.h"
#include "toolkit/utils/StringUtil.h"
#include "toolkit/utils/StringUtils.h"
#include "toolkit/utils/URLUtils.h"
#include "toolkit/utils/date/DateTimeFormat.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimeZone>
#include <QUrlQuery>

namespace fenmark {

namespace {

const QString PROBE = QStringLiteral("http://feeds.test/ping");
const QString CONFIG = QStringLiteral("http://feeds.test/en/Feeds/Android.aspx?FeedName=Config");

// Sample players that the store follows, so the Following page has rows to read.
const char* const FOLLOWED = "10707,12135,12425";

// One row of the target table. The screen is read for Page and SubScreen alone and stays empty for
// the other kinds. A wildcard in seeds may stand in the last path part only, because seedFiles()
// splits the pattern there.
struct Target {
    const char* name;
    enum Kind { Config, Page, SubScreen, Text, Utilities } kind;
    const char* screen; // page key or sub-screen type
    const char* seeds;  // sample files, by wildcard, below the sample folder
};

// The rows' order is the order of targets(), and the names are what run() and seedFiles() accept.
// A new row of an existing kind needs no other change here; a new kind also needs a case in run().
const Target TARGETS[] = {
    {"config", Target::Config, "", "config.xml"},
    {"leaderboard", Target::Page, "leaderboard", "leaderboard/*.xml"},
    {"following", Target::Page, "following", "leaderboard/*.xml"},
    {"allplayers", Target::SubScreen, "addFollowingPlayer", "players.xml"},
    {"playoff", Target::SubScreen, "playoff", "playoff/*.xml"},
    {"teetimes", Target::Page, "teetimes", "teetimes/4501-*.xml"},
    {"news", Target::Page, "news", "news.xml"},
    {"article", Target::SubScreen, "article", "articles/*.xml"},
    {"bulletins", Target::Page, "bulletins", "bulletins.xml"},
    {"weather", Target::Page, "weather", "weather.xml"},
    {"videos", Target::Page, "videos", "videos.xml"},
    {"profile", Target::SubScreen, "playerProfile", "statistics/mid/1*.xml"},
    {"statistics", Target::SubScreen, "statistics", "statistics/mid/1*.xml"},
    {"scorecard", Target::SubScreen, "scorecard", "statistics/final/1*.xml"},
    {"holes", Target::Page, "holes", "holes/*.xml"},
    {"htmltext", Target::Text, "", "articles/*.xml"},
    {"utils", Target::Utilities, "", "bulletins.xml"},
};

// Matches the exact name, case included. The pointer leads into the static table, so it stays
// valid; null means an unknown name, which both callers check.
const Target* targetOf(const QString& name) {
    for (const Target& t : TARGETS)
        if (name == QLatin1String(t.name))
            return &t;
    return nullptr;
}

} // namespace

const QStringList& FuzzApp::targets() {
    // Built from the table on the first call and kept, so the returned reference stays valid for
    // later callers.
    static const QStringList all = [] {
        QStringList l;
        for (const Target& t : TARGETS)
            l << QString::fromLatin1(t.name);
        return l;
    }();
    return all;
}

QStringList FuzzApp::seedFiles(const QString& target) {
    const Target* t = targetOf(target);
    if (!t)
        return {};
    const QString pattern = QString::fromLatin1(t->seeds);
    // Splits the pattern into folder and file filter: "statistics/mid/1*.xml" gives the folder
    // statistics/mid under the sample folder and the filter 1*.xml. Sorting by name makes the six
    // that are kept the same ones on each run.
    const QFileInfo where(QDir(sampleDir()).filePath(pattern));
    QStringList out;
    const QDir dir = where.dir();
    // A few per target: more only make the fuzzer's first pass longer.
    for (const QString& name : dir.entryList({where.fileName()}, QDir::Files, QDir::Name).mid(0, 6))
        out << dir.filePath(name);
    return out;
}

QString FuzzApp::sampleDir() { return QStringLiteral(FENMARK_SOURCE_DIR "/sample"); }

FuzzApp& FuzzApp::instance() {
    static FuzzApp* app = new FuzzApp(); // lives as long as the process; its end is the process's
    return *app;
}

FuzzApp::FuzzApp() { launch(); }

FuzzApp::~FuzzApp() {
    // The app was built on a reference to the platform and its destructor still takes the shell
    // off the stage, so it has to go first.
    app_.reset();
    platform_.reset();
}

void FuzzApp::wait(qint64 ms) { platform_->scheduler().advance(ms); }

// Network, store, log and settings must all be in place before the App is made, because its
// constructor already starts the shell. The wait after it gives the start-up 6000 virtual
// milliseconds to read the configuration before the first input comes.
void FuzzApp::launch() {
    platform_ = std::make_unique<rt::Platform>(rt::Scheduler::Virtual);
    net_ = std::make_shared<rt::FakeNetwork>(&platform_->scheduler());
    platform_->setNetwork(net_);
    auto store = std::make_shared<rt::MemoryStore>();
    store->setValue(QStringLiteral("myplayers"), QStringLiteral("/"), QStringLiteral("myplayersstr"),
                    QString::fromLatin1(FOLLOWED));
    platform_->setStore(store);
    platform_->setLog(std::make_shared<rt::DebugLog>(true));
    platform_->settings().set(QStringLiteral("pollUrl"), PROBE);
    platform_->settings().set(QStringLiteral("configFeedUrl"), CONFIG);
    // The sample configuration with its feeds moved onto the fixture host.
    feedserver::FeedServer sample(sampleDir());
    // The server only serves as a generator here: it is not told to listen, get() is called on it
    // directly, and the body is kept after the server itself is gone.
    sample.setBaseDate(QDateTime::fromString(QStringLiteral("2025-07-19T12:00:00Z"), Qt::ISODate));
    goodConfig_ = sample.get(QStringLiteral("/en/Feeds/Android.aspx"), QUrlQuery(QStringLiteral("FeedName=Config"))).body;
    // The configuration carries the sample server's own base address; swapping it for the fixture
    // host sends the feed requests to the fake network, whose fallback then answers them with the
    // input.
    goodConfig_.replace(sample.baseUrl().toString().toUtf8(), "http://feeds.test");
    net_->setBody(PROBE, "ok");
    net_->setBody(CONFIG, goodConfig_);
    app_ = std::make_unique<App>(*platform_);
    wait(6000);
}

// Text and Utilities return at once, since they put nothing on the stage. The other kinds leave
// the switch and go on to the drawing, so faults in layout or painting show up as well as those in
// parsing.
bool FuzzApp::run(const QString& target, const QByteArray& input) {
    const Target* t = targetOf(target);
    if (!t)
        return false;
    switch (t->kind) {
    case Target::Text: fuzzHtmlText(input); return true;
    case Target::Utilities: fuzzUtilities(input, &app_->shell()); return true;
    case Target::Config: readConfig(input); break;
    case Target::Page: showPage(QString::fromLatin1(t->screen), input); break;
    case Target::SubScreen: showSubScreen(QString::fromLatin1(t->screen), input); break;
    }
    // Whatever was built is drawn once, as the frame after it would be.
    (void)platform_->stage().render();
    return true;
}

bool FuzzApp::busy() const {
    return SpinningLoader::getInstance()->shown() || AlertManager::getInstance()->alertAdded;
}

void FuzzApp::readConfig(const QByteArray& input) {
    net_->setBody(CONFIG, input);
    FeedsManager::getInstance()->loadConfig();
    // Time for the load to be answered with the input, before the body at the same address is put
    // back.
    wait(50);
    // The next input starts from the sample's feed table again.
    net_->setBody(CONFIG, goodConfig_);
    FeedsManager::getInstance()->loadConfig();
    wait(50);
}

// The fallback stays set after the return, until the next page or sub-screen run replaces it.
void FuzzApp::showPage(const QString& page, const QByteArray& input) {
    // Every feed and picture answers with the input.
    net_->setFallback({input, 200, 0, {}});
    ContentController::getInstance()->clearContent(page, true);
    wait(800);
}

void FuzzApp::showSubScreen(const QString& type, const QByteArray& input) {
    auto cc = ContentController::getInstance();
    // From a page with no sub-screen open: the leaderboard, read from the sample's answers.
    net_->setFallback({QByteArray("not found"), 404, 0, {}});
    cc->clearContent(QStringLiteral("leaderboard"), true);
    wait(600);
    // The input takes over only now. The leaderboard underneath was loaded against 404 answers, so
    // the input reaches what is requested from here on and not that first load.
    net_->setFallback({input, 200, 0, {}});
    QVariantMap props;
    // Each sub-screen type gets the same two properties, whichever of them it reads. 10707 is also
    // the first player in FOLLOWED.
    props.insert(QStringLiteral("playerID"), 10707);
    props.insert(QStringLiteral("guid"), QStringLiteral("66F0701C-341B-4EA6-9216-3BA0D179BA83"));
    cc->addSubScreen(type, {props});
    wait(1000);
}

// Sets up wrapping and width before the text, then asks for measures so that layout runs and not
// just the parser. The results are dropped: a crash or a hang is what counts.
void fuzzHtmlText(const QByteArray& input) {
    const QString html = QString::fromUtf8(input);
    rt::TextField field;
    field.setWordWrap(true);
    field.setMultiline(true);
    field.setWidth(300);
    field.setAutoSize(rt::TextFieldAutoSize::LEFT);
    field.setHtmlText(html);
    (void)field.numLines();
    (void)field.textWidth();
    (void)field.htmlText();
    // Changing the wrap after the text is set has the height measured for unwrapped lines too.
    field.setWordWrap(false);
    (void)field.textHeight();
}

void fuzzUtilities(const QByteArray& input, const MainSwf* shell) {
    // The input's halves play text and pattern.
    const QString all = QString::fromUtf8(input);
    // Nine characters split into four for a and five for b. The numeric arguments below come from
    // the byte count instead: 250 bytes give a pad width of 50, a truncation length of 83 and a
    // block width of 0, so zero is among the values tried. The cuts to 64 and 300 characters bound
    // the slow calls, edit distance above all, whose work grows with the product of both lengths.
    const QString a = all.left(all.size() / 2), b = all.mid(all.size() / 2);
    (void)URLUtils::getQueryString(all);
    (void)URLUtils::getQueryStringParam(a, b);
    (void)URLUtils::setQueryStringParam(a, b, a);
    (void)URLUtils::stripQueryString(all);
    (void)URLUtils::getQueryStringParamNames(all);
    (void)StringUtils::trim(all);
    (void)StringUtils::removeDoubleLineSpace(all);
    (void)StringUtil::between(all, a.left(2), b.left(2));
    (void)StringUtil::countOf(a, b.left(3), false);
    (void)StringUtil::replace(a, b.left(4), a.left(4));
    (void)StringUtil::capitalize(all, true);
    (void)StringUtil::properCase(all);
    (void)StringUtil::removeExtraWhitespace(all);
    (void)StringUtil::isNumeric(all);
    (void)StringUtil::padLeft(a.left(64), b.left(3), int(input.size() % 200));
    (void)StringUtil::reverseWords(all);
    (void)StringUtil::stripTags(all);
    (void)StringUtil::wordCount(all);
    (void)StringUtil::editDistance(a.left(300), b.left(300));
    (void)StringUtil::truncate(all, quint32(input.size() / 3));
    (void)StringUtil::block(all, int(input.size() % 50), b.left(1));
    // Dates as the feeds write them, read by the shell; then formatted back.
    if (shell) {
        // Whatever the three parsers return is formatted, a date that failed to parse included,
        // with the halves as patterns. The call after this block uses a fixed valid date and the
        // whole input as pattern, so it runs without a shell too.
        for (const QDateTime& d : {shell->_convertDate(all), shell->convertLeaderboardDate(all),
                                   shell->convertWeatherDate(all)}) {
            (void)DateTimeFormat::formatDate(d, b);
            (void)DateTimeFormat::formatTime(d, a);
        }
    }
    (void)DateTimeFormat::formatDate(QDateTime(QDate(2025, 7, 17), QTime(9, 30), QTimeZone::utc()), all);
}

} // namespace fenmark
