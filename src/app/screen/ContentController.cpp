/*
 * Switches the app between pages, stacks sub-screens on a content layer that slides sideways, and
 * launches videos and radio. A page switch removes the old page, then either draws the new one at
 * once or arms a delayed feed request, whose reply comes back through updateContent() or
 * updateLeaderboard(). Opening and closing sub-screens share a count, a stack of types and one
 * pending closing step; the layer rests at minus the screen width times the count. The shell must
 * be set first through setDocClass(), because page switches, sub-screen opening and media launches
 * return early without it.
 */
#include "app/screen/ContentController.h"
#include "app/alert/AlertManager.h"
#include "app/audio/AudioManager.h"
#include "app/components/DefaultContent.h"
#include "app/data/PlayoffData.h"
#include "app/feeds/FeedsManager.h"
#include "app/navigation/TabController.h"
#include "app/shell/MainSwf.h"
#include "app/views/CourseView.h"
#include "app/views/LeaderboardView.h"
#include "app/views/NewsView.h"
#include "app/views/VideoView.h"
#include "platform/Platform.h"
#include "platform/display/Sprite.h"
#include "platform/log/DebugLog.h"
#include "platform/tween/TweenEngine.h"
#include "player/video/VideoManager.h"
#include "toolkit/components/loaders/SpinningLoader.h"
#include "toolkit/control/AppContext.h"
#include "toolkit/utils/URLUtils.h"

#include <cmath>
#include <stdexcept>

namespace fenmark {

namespace {

const QString CONNECTION_TITLE = QStringLiteral("Connection Error");
const QString CONNECTION_MESSAGE = QStringLiteral("Please try again.");
const QString CONNECTION_LABEL = QStringLiteral("OK");

// Ties a sub-screen's key to its title bar text and to the two button flags handed to the title
// bar. In the table below each row sets exactly one of back and done.
struct SubScreenKind {
    const char* type;
    const char* title;
    bool back;
    bool done;
};

// This table also decides what counts as a sub-screen: clearContent() treats a key found here as a
// request to close, so a page key must not be added. A new type also needs its branch in
// addSubScreen(), and one in _closingStep() unless the leaderboard's removal at the end fits it.
const SubScreenKind SUB_SCREENS[] = {
    {"article", "News Article", true, false},      {"addFollowingPlayer", "Follow Player", false, true},
    {"holeStats", "Hole Stats", true, false},       {"holeInfo", "Hole Info", true, false},
    {"playerProfile", "Player Profile", true, false}, {"scorecard", "scorecard", true, false},
    {"statistics", "Statistics", true, false},      {"playoff", "Playoff", true, false},
};

// The pointer leads into the static table, so callers may keep it. Null means that the key is a
// page or unknown.
const SubScreenKind* kindOf(const QString& type) {
    for (const auto& k : SUB_SCREENS)
        if (type == QLatin1String(k.type))
            return &k;
    return nullptr;
}

} // namespace

ContentController::ContentController(SingletonKey) {
    // In this order: the video manager, the radio manager, the four screen managers, the alert.
    _videoManager = VideoManager::getInstance();
    _audioManager = AudioManager::getInstance();
    _newsView = NewsView::getInstance();
    _leaderBoardView = LeaderboardView::getInstance();
    _courseView = CourseView::getInstance();
    _videoView = views::VideoView::getInstance();
    _alertManager = AlertManager::getInstance();
}

ContentController::ContentController() { throw std::logic_error("[ContentController] Singleton. Use getInstance()"); }

// The waiting task holds a plain pointer to this controller, so it must not outlive it. With no
// current platform there is no scheduler to ask, and the cancel is skipped.
ContentController::~ContentController() {
    if (_loadTimer)
        if (auto* p = rt::Platform::currentOrNull())
            p->scheduler().cancel(_loadTimer);
}

std::shared_ptr<ContentController> ContentController::getInstance() {
    return AppContext::current().single<ContentController>(
        [] { return std::make_shared<ContentController>(SingletonKey{}); });
}

// The shell is held weakly, so the controller does not keep it alive. The audio manager receives
// it here; the screen managers receive it from their accessors each time one is used.
void ContentController::setDocClass(const std::shared_ptr<MainSwf>& d) {
    _docClass = d;
    _audioManager->setDocClass(d);
}

// ---- helpers ----

void ContentController::_trace(const QString& line) const {
    if (auto* p = rt::Platform::currentOrNull())
        p->log().write(QStringLiteral("[ContentController] ") + line);
}

std::shared_ptr<FeedsManager> ContentController::feeds() { return FeedsManager::getInstance(); }

// Hands over the shell just when the tab controller has none yet, unlike panel(), which sets it on
// each call.
std::shared_ptr<navigation::TabController> ContentController::tabs() {
    auto t = navigation::TabController::getInstance();
    if (auto d = _docClass.lock(); d && !t->docClass())
        t->setDocClass(d);
    return t;
}

std::shared_ptr<DefaultContent> ContentController::panel() {
    auto p = DefaultContent::getInstance();
    if (auto d = _docClass.lock())
        p->setDocClass(d);
    return p;
}

// Screen managers get the shell before every call.
std::shared_ptr<NewsView> ContentController::news() {
    _newsView->setDocClass(_docClass.lock());
    return _newsView;
}
std::shared_ptr<LeaderboardView> ContentController::leaderboard() {
    _leaderBoardView->setDocClass(_docClass.lock());
    return _leaderBoardView;
}
std::shared_ptr<CourseView> ContentController::course() {
    _courseView->setDocClass(_docClass.lock());
    return _courseView;
}
std::shared_ptr<views::VideoView> ContentController::videos() {
    _videoView->setDocClass(_docClass.lock());
    return _videoView;
}

void ContentController::_showLoader() {
    auto doc = _docClass.lock();
    if (!doc)
        return;
    auto loader = SpinningLoader::getInstance();
    if (!loader->docClass())
        loader->setDocClass(doc);
    loader->addLoader(doc, doc->_screenWidth / 2.0, doc->_screenHeight / 2.0);
}

// The retry is handed to the alert as its callback; callers pass a closure that repeats their
// whole call, so the connection is tested again and a second failure opens the alert again.
void ContentController::_connectionAlert(std::function<void()> retry) {
    if (auto d = _docClass.lock())
        _alertManager->setDocClass(d);
    _alertManager->openAlert(CONNECTION_TITLE, CONNECTION_MESSAGE, CONNECTION_LABEL, std::move(retry));
}

// At most one request waits at a time, because arming drops the one before it. Two page taps 40 ms
// apart therefore send just the second page's request, 100 ms after the second tap.
void ContentController::_armLoad(std::function<void()> request) {
    _cancelLoad();
    _loadTimer = rt::Platform::current().scheduler().callLater(
        LOAD_DELAY_MS,
        [this, request = std::move(request)] {
            // Cleared before the request runs, so that a load armed from inside the request keeps
            // its own id and can still be cancelled.
            _loadTimer = 0;
            request();
        },
        this);
}

// An id of 0 means that nothing waits, which makes this harmless to call at any time.
void ContentController::_cancelLoad() {
    if (_loadTimer)
        rt::Platform::current().scheduler().cancel(_loadTimer);
    _loadTimer = 0;
}

bool ContentController::loadPending() const {
    return _loadTimer && rt::Platform::current().scheduler().pending(_loadTimer);
}

bool ContentController::isSubScreenType(const QString& key) { return kindOf(key) != nullptr; }

// Tells whether a sub-screen belongs to the page in view. A page without an entry, such as
// "teetimes", yields an empty list and so false. The caller uses the answer for a log line and
// closes the sub-screen either way.
bool ContentController::checkSection(const QString& key) const {
    static const QHash<QString, QStringList> sections = {
        {QStringLiteral("news"), {QStringLiteral("article")}},
        {QStringLiteral("leaderboard"),
         {QStringLiteral("playerProfile"), QStringLiteral("scorecard"), QStringLiteral("statistics"),
          QStringLiteral("playoff")}},
        {QStringLiteral("following"),
         {QStringLiteral("addFollowingPlayer"), QStringLiteral("playerProfile"), QStringLiteral("scorecard"),
          QStringLiteral("statistics")}},
        {QStringLiteral("holes"), {QStringLiteral("holeStats"), QStringLiteral("holeInfo")}},
    };
    return sections.value(_currentPage).contains(key);
}

// ---- page switch ----

void ContentController::clearContent(const QString& pageKey, bool force) {
    auto doc = _docClass.lock();
    if (!doc)
        return;

    // Back and done send the sub-screen's type. Closing needs no network, and a type is never
    // taken for a page: with nothing open it is a stale press and changes nothing.
    if (isSubScreenType(pageKey)) {
        if (!_subScreenAdded) {
            _trace(QStringLiteral("close of %1 with no sub-screen open ignored").arg(pageKey));
            return;
        }
        if (!checkSection(pageKey))
            _trace(QStringLiteral("closing %1 outside the section of %2").arg(pageKey, _currentPage));
        _removeSubScreen(pageKey, true);
        return;
    }

    // Tested after the sub-screen branch and before anything is removed, so that the page in view
    // stays whole while the alert is open.
    if (!doc->connection) {
        // The alert may hold the retry for a long time; a weak reference keeps it from prolonging
        // the controller's life.
        std::weak_ptr<ContentController> self =
            std::static_pointer_cast<ContentController>(weak_from_this().lock());
        _connectionAlert([self, pageKey, force] {
            if (auto s = self.lock())
                s->clearContent(pageKey, force);
        });
        return;
    }

    // A page key while sub-screens are open: all close at once, then the page switches.
    while (_subScreenAdded)
        _closeSubScreen(pageKey, false);

    panel()->removeContent();

    // The lists group pages by the manager that draws them. The choice goes by _currentPage, the
    // page last drawn, and not by the key just asked for. Before the first page is drawn it is
    // empty and no manager is called.
    static const QStringList newsPages = {"news", "bulletins", "weather"};
    static const QStringList leaderboardPages = {"leaderboard", "following", "teetimes"};
    static const QStringList coursePages = {"course", "holes"};
    static const QStringList videoPages = {"livevideo", "liveaudio", "videos"};
    if (newsPages.contains(_currentPage))
        news()->removeContent();
    else if (leaderboardPages.contains(_currentPage))
        leaderboard()->removeContent();
    else if (coursePages.contains(_currentPage))
        course()->removeContent();
    else if (videoPages.contains(_currentPage))
        videos()->removeContent();

    feeds()->clearLoader();
    // Needed for pages that arm no load of their own, such as "course" or "livevideo": without it
    // a request still waiting from the previous tap would go out under the new page.
    _cancelLoad();
    _showLoader();

    // Both keys lead to one page; from here on just "news" is used, which is the name that the
    // lists above and updateContent() know.
    const QString page = pageKey == u"topstories" ? QStringLiteral("news") : pageKey;
    // Builds the closure that _armLoad() runs later. The strings are captured by value because
    // this call has returned by then, and the feeds manager is looked up weakly at that moment.
    std::weak_ptr<FeedsManager> fm = feeds();
    auto request = [fm](QString feed, bool forced, QString query, QString override_) {
        return [fm, feed, forced, query, override_] {
            if (auto f = fm.lock())
                f->_getFeedURL(feed, forced, query, override_);
        };
    };

    // This page has no feed of its own: it asks for the "leaderboard" feed and passes "following"
    // as the override.
    if (page == u"following") {
        _requestedPage = page;
        _armLoad(request(QStringLiteral("leaderboard"), true, {}, QStringLiteral("following")));
    } else if (page == u"leaderboard" || page == u"videos") {
        _requestedPage = page;
        _armLoad(request(page, true, {}, {}));
    } else if (page == u"course") {
        // Drawn without a feed, so there is no reply to wait for and _currentPage changes at once.
        course()->addCourse();
        _currentPage = page;
    } else if (page == u"teetimes") {
        // The page is put up before its rows arrive; updateContent() fills it later through
        // updateTeeTimeContent().
        _requestedPage = page;
        leaderboard()->addTeeTimes();
        // championship_day counts from 1; a day outside the list asks with no day rather than crash.
        const int row = doc->championship_day - 1;
        // Day 2 gives row 1, and the first entry of the second list becomes the query. Day 0 gives
        // row -1, which fails the range test and leaves the query empty.
        QString query;
        if (row >= 0 && row < doc->teeTimesList.size() && !doc->teeTimesList[row].isEmpty())
            query = doc->teeTimesList[row].first();
        _armLoad(request(page, true, query, {}));
    } else if (page == u"thedravell") {
        course()->addDravellpage();
    } else if (page == u"livevideo") {
        videos()->addLiveVideo();
        _currentPage = page;
    } else if (page == u"liveaudio") {
        videos()->addLiveAudio();
        _currentPage = page;
    } else {
        // Takes the remaining keys, among them "news", "bulletins", "weather" and "holes", each
        // asking for the feed of its own name. Here the caller's force flag counts, while the
        // branches above that load always pass true.
        _requestedPage = page;
        _armLoad(request(page, force, {}, {}));
    }
}

// A reply for a page other than the one last requested is dropped. After a tap on "news" and then
// on "weather", late news rows are thus not drawn over the weather page.
void ContentController::updateContent(const FeedRows& rows, const QString& page) {
    if (page != _requestedPage)
        return;
    if (page == u"news")
        news()->addTopStories(rows);
    else if (page == u"bulletins")
        news()->addBulletins(rows);
    else if (page == u"weather")
        news()->addWeather(rows);
    else if (page == u"holes")
        course()->addHoles(rows);
    else if (page == u"teetimes")
        leaderboard()->updateTeeTimeContent(rows);
    else if (page == u"videos")
        videos()->addVideos(rows);
    else if (page == u"leaderboard")
        _trace(QStringLiteral("leaderboard rows come as records, not as rows")); // drawn by updateLeaderboard
    // The name changes when the reply is handled, not at the tap, so that the next clearContent()
    // removes what is really on the screen.
    _currentPage = page;
}

// Serves both "leaderboard" and "following": the flag goes to the view, while the page name
// becomes the section that checkSection() looks up.
void ContentController::updateLeaderboard(const LeaderboardList& rows, const QString& page, bool following) {
    leaderboard()->addLeaderboard(rows, following);
    _currentPage = page;
}

// ---- sub-screens ----

bool ContentController::sliding() const {
    // Asks the tween engine rather than keeping a flag, so the answer cannot drift from the real
    // movement.
    auto doc = _docClass.lock();
    if (!doc || !doc->_contentLayer())
        return false;
    return rt::Platform::current().tweens().isTweening(doc->_contentLayer().get(), rt::DisplayObject::X);
}

// Is the tapped object on the screen in view: the page with no sub-screen open, else the newest
// sub-screen? Objects outside the content layer (the landscape table, the panel's button on the
// shell) are in view whenever they can be tapped.
bool ContentController::_onTopScreen(const std::shared_ptr<rt::DisplayObject>& item) const {
    // When the place of the item cannot be worked out, the tap is let through instead of being
    // refused.
    auto doc = _docClass.lock();
    if (!item || !doc || !doc->_contentLayer() || doc->_screenWidth <= 0)
        return true;
    const auto& layer = doc->_contentLayer();
    if (!layer->contains(item.get()) || item.get() == layer.get())
        return true;
    const QRectF bounds = item->getBounds(layer.get());
    // An item without an area has no useful centre, so its own origin is converted into layer
    // coordinates instead.
    const double cx = bounds.isNull() ? layer->globalToLocal(item->localToGlobal({0, 0})).x() : bounds.center().x();
    // Screens lie side by side in the layer, the page at 0 and sub-screen n starting at n screen
    // widths. With a width of 320, a centre at 700 gives 2, which matches when two sub-screens are
    // open. Rounding down keeps a centre of -10 on screen -1, where plain truncation would give 0.
    const int screen = int(std::floor(cx / doc->_screenWidth));
    return screen == numSubScreens;
}

// Wraps the props in a new sprite so that both forms share one path. The sprite is not inside the
// content layer, so the top-screen test lets it through. Without params it simply carries no
// props.
void ContentController::addSubScreen(const QString& type, const QVariantList& params) {
    auto item = std::make_shared<rt::Sprite>();
    const QVariantMap props = params.value(0).toMap();
    for (auto it = props.begin(); it != props.end(); ++it)
        item->setProp(it.key(), it.value());
    addSubScreen(item, type);
}

void ContentController::addSubScreen(const std::shared_ptr<rt::DisplayObject>& item, const QString& type) {
    auto doc = _docClass.lock();
    const SubScreenKind* kind = kindOf(type);
    if (!doc || !kind)
        return;
    // A second tap while the layer slides, or a tap on a screen already pushed aside, opens nothing.
    if (sliding()) {
        _trace(QStringLiteral("%1 ignored: the screen is sliding").arg(type));
        return;
    }
    if (!_onTopScreen(item)) {
        _trace(QStringLiteral("%1 ignored: tapped below the newest screen").arg(type));
        return;
    }

    doc->debugTrace(QStringLiteral("addSubScreen"));
    _showLoader();
    // The count must rise before the slide, since it gives the target: with a width of 320 the
    // first sub-screen moves the layer to -320 and the second to -640. The slide gets an empty
    // step because opening has nothing to remove afterwards.
    _subScreenAdded = true;
    ++numSubScreens;
    _subScreenStack << type;
    _slideContent(-double(doc->_screenWidth) * numSubScreens, {});
    tabs()->animateSubNav(QStringLiteral("null"), QStringLiteral("left"));

    std::weak_ptr<ContentController> self = std::static_pointer_cast<ContentController>(weak_from_this().lock());
    // The lambda itself is used just within this call and may capture by reference; the button
    // callback inside it lives on, so it copies the type and holds the controller weakly. A press
    // sends the type to clearContent(), which takes it as a close.
    auto titleBar = [&] {
        tabs()->addSubNavTitleBar(QString::fromLatin1(kind->title), kind->back, kind->done,
                                  [self, type] {
                                      if (auto s = self.lock())
                                          s->clearContent(type);
                                  },
                                  type);
    };
    auto fm = feeds();
    // For a player with the id 57 this gives "playerID=57"; without an item the value after the
    // equals sign is empty.
    const QString playerQuery = QStringLiteral("playerID=") + (item ? item->prop(QStringLiteral("playerID")).toString() : QString());

    if (type == u"article") {
        news()->addArticle(item);
        titleBar();
        const QString guid = item ? item->prop(QStringLiteral("guid")).toString() : QString();
        // The braces are part of the query: a guid of A1 is sent as newsid={A1}.
        fm->_getFeedURL(QStringLiteral("news"), true, QStringLiteral("newsid={") + guid + QStringLiteral("}"),
                        QStringLiteral("readNewsArticle"));
    } else {
        titleBar();
        if (type == u"addFollowingPlayer") {
            leaderboard()->addFollowPlayers();
            fm->_getFeedURL(QStringLiteral("players"), true, {}, QStringLiteral("readAllPlayers"));
        } else if (type == u"holeStats") {
            // The two hole screens send no request from here; they receive just the tapped item.
            course()->addHoleStats(item);
        } else if (type == u"holeInfo") {
            course()->addHoleInfo(item);
        } else if (type == u"playerProfile") {
            leaderboard()->addPlayerProfile(item);
            // Profile, scorecard and statistics all ask for the "statistics" feed with the same
            // query. The last argument is what sets them apart: "players", "scoreCard" or nothing.
            fm->_getFeedURL(QStringLiteral("statistics"), true, playerQuery, QStringLiteral("players"));
        } else if (type == u"scorecard") {
            leaderboard()->addScoreCard(item);
            fm->_getFeedURL(QStringLiteral("statistics"), true, playerQuery, QStringLiteral("scoreCard"));
        } else if (type == u"statistics") {
            leaderboard()->addStatistics(item);
            fm->_getFeedURL(QStringLiteral("statistics"), true, playerQuery, {});
        } else if (type == u"playoff") {
            leaderboard()->updateInPlayOff();
            fm->_getFeedURL(QStringLiteral("playoff"), true, {}, {});
        }
    }
    // Remembers the type opened last, which _closeSubScreen() falls back on when the stack is
    // empty.
    _subScreenType = type;
}

// Returns the removal work without doing it, so that the caller can run it at once or after the
// slide. The type is captured because it has already left the stack by the time the step runs.
std::function<void()> ContentController::_closingStep(const QString& type, bool backToPage) {
    std::weak_ptr<ContentController> self = std::static_pointer_cast<ContentController>(weak_from_this().lock());
    return [self, type, backToPage] {
        auto s = self.lock();
        if (!s)
            return;
        if (type == u"article") {
            s->panel()->removeContent();
            s->news()->removeArticle();
        } else if (type == u"holeStats" || type == u"holeInfo") {
            s->course()->removeArticle();
        } else if (type == u"addFollowingPlayer" || type == u"playoff") {
            s->panel()->removeContent();
            s->leaderboard()->removeArticle();
            // The close cancelled the reload of a toggle and took the panel; a page switch
            // builds a page of its own instead.
            if (type == u"addFollowingPlayer" && backToPage)
                s->leaderboard()->followingPickerClosed();
        } else {
            // Reached by the player profile, the scorecard and the statistics, which leave the
            // panel alone.
            s->leaderboard()->removeArticle();
        }
    };
}

// With a page key and no animation, this closes one sub-screen and then lets clearContent() close
// the rest and switch the page. A type stops after the one close.
void ContentController::_removeSubScreen(const QString& name, bool animated) {
    if (!_subScreenAdded)
        return;
    _closeSubScreen(name, animated);
    // Only a page key goes on to the page switch; a type has nothing to switch to.
    if (!animated && !isSubScreenType(name))
        clearContent(name);
}

// The name tells where the user is heading and is passed on to the sub-navigation; what gets
// removed comes from the stack. The two can differ, for example when a page key closes an open
// scorecard.
void ContentController::_closeSubScreen(const QString& name, bool animated) {
    auto doc = _docClass.lock();
    if (!doc || numSubScreens <= 0)
        return;
    feeds()->clearLoader();
    // Lowered first so that the slide below aims at the screen underneath: with two open at a
    // width of 320, the count becomes 1 and the layer moves from -640 to -320.
    --numSubScreens;
    // The newest sub-screen's own type chooses its closing step.
    const QString type = _subScreenStack.isEmpty() ? _subScreenType : _subScreenStack.takeLast();
    // A page key closes on the way to another page; a type goes back to the page below.
    auto closing = _closingStep(type, isSubScreenType(name));
    // Clearing the flag with the last sub-screen is what ends the closing loop in clearContent().
    if (numSubScreens == 0)
        _subScreenAdded = false;
    if (animated) {
        // The removal waits for the end of the slide, so the sub-screen stays visible while it
        // moves out.
        _slideContent(-double(doc->_screenWidth) * numSubScreens, std::move(closing));
        tabs()->animateSubNav(name, QStringLiteral("right"));
    } else {
        // An earlier animated close may still wait for its slide to end; its step runs first, so
        // the screens are removed in the order they were closed.
        _flushPendingClose();
        if (const auto& layer = doc->_contentLayer())
            layer->setX(0);
        tabs()->animateSubNav(name, QStringLiteral("fix"));
        closing();
    }
}

void ContentController::_flushPendingClose() {
    // The member is emptied before the step runs, so a step that leads back here cannot run a
    // second time. The explicit null is needed because a moved-from std::function may still hold
    // something.
    if (auto step = std::move(_pendingClose)) {
        _pendingClose = nullptr;
        step();
    }
}

// A new slide takes the layer over from one under way; that one's closing step runs first, so no
// sub-screen is left behind.
void ContentController::_slideContent(double toX, std::function<void()> whenDone) {
    _flushPendingClose();
    auto doc = _docClass.lock();
    const auto layer = doc ? doc->_contentLayer() : nullptr;
    if (!layer) {
        // With no layer there is no slide to wait for, so the step runs at once and the sub-screen
        // is still removed.
        if (whenDone)
            whenDone();
        return;
    }
    _pendingClose = std::move(whenDone);
    rt::TweenVars v;
    v.to = {{rt::DisplayObject::X, toX}};
    v.ease = rt::Ease::InOutSine;
    v.onComplete = [this] { _finishSlide(); };
    v.completeOwner = this;
    rt::Platform::current().tweens().to(layer, SLIDE_SEC, std::move(v));
}

// After an opening slide no step is pending and this does nothing; after a close it removes the
// sub-screen.
void ContentController::_finishSlide() { _flushPendingClose(); }

// The reply names are not all sub-screen types: "newsArticle" answers "article" and "followPlayer"
// answers "addFollowingPlayer". A reply that comes after the last sub-screen has closed is
// dropped.
void ContentController::updateSubScreenContent(const FeedRows& rows, const QString& type) {
    if (!_subScreenAdded)
        return;
    if (type == u"newsArticle")
        news()->updateNewsArticle(rows);
    else if (type == u"playerProfile")
        leaderboard()->updatePlayerProfile(rows);
    else if (type == u"scorecard")
        leaderboard()->updateScoreCard(rows);
    else if (type == u"statistics")
        leaderboard()->updatePlayerStats(rows);
    else if (type == u"followPlayer")
        leaderboard()->updateFollowingScreen(rows);
}

// The variant carries just the address, so the record must stay alive for as long as the
// leaderboard view reads it.
void ContentController::updateSubScreenPlayoffData(const PlayoffData& record, const QString&) {
    if (!_subScreenAdded)
        return;
    // The feeds manager's record itself, never a copy.
    leaderboard()->updatePlayoffData(QVariant::fromValue(&record));
}

void ContentController::updateSubScreenContentLeaderboard(const LeaderboardList&, const QString& type) {
    // Only the landscape reader, which nothing requests, answers here; the landscape table is
    // built from the leaderboard page's own records.
    if (_subScreenAdded)
        _trace(QStringLiteral("landscape reply %1 not drawn").arg(type));
}

// Uses the same single timer as the page loads: repeated calls within 100 ms end in one request,
// and a page switch in that time cancels it.
void ContentController::refreshPlayOff() {
    _showLoader();
    std::weak_ptr<FeedsManager> fm = feeds();
    _armLoad([fm] {
        if (auto f = fm.lock())
            f->_getFeedURL(QStringLiteral("playoff"), true);
    });
}

// ---- media ----

void ContentController::addVideo(const std::shared_ptr<rt::DisplayObject>& item, const QString& kind) {
    auto doc = _docClass.lock();
    if (!doc || !item)
        return;
    // Comes before the connection test, so an address that cannot be played does not raise an
    // alert whose retry would fail as well.
    if (!_isStreamAddress(item->prop(QStringLiteral("videoStreamUrl")).toString()))
        return;
    if (!doc->connection) {
        std::weak_ptr<ContentController> self =
            std::static_pointer_cast<ContentController>(weak_from_this().lock());
        // The item is captured by a strong pointer, so its address and title can still be read
        // when the user retries.
        _connectionAlert([self, item, kind] {
            if (auto s = self.lock())
                s->addVideo(item, kind);
        });
        return;
    }
    const QString url = item->prop(QStringLiteral("videoStreamUrl")).toString();
    _videoManager->setDocClass(doc);
    _videoManager->launchVideo(url, item->prop(QStringLiteral("title")).toString(), kind);
    // A video takes over from the radio: the flag is cleared and the stop is reported once, after
    // the launch.
    if (doc->radioPlaying)
        playRadio(false);
    doc->trackPageView(QStringLiteral("RiziDidu/Video/") + url);
}

// Stream addresses come from feeds and the configuration: every launch, video, live stream or
// radio, goes through the one check.
bool ContentController::_isStreamAddress(const QString& url) const {
    if (URLUtils::isStreamAddress(url))
        return true;
    _trace(QStringLiteral("not a stream address: ") + URLUtils::withoutSecrets(url.left(200)));
    return false;
}

void ContentController::playRadio(bool on) {
    auto doc = _docClass.lock();
    if (!doc)
        return;
    if (on) {
        // Only a radio that opened counts as playing: a tap that plays nothing (radio off, no stream,
        // an overlay already shown) leaves no stop to report with the next video.
        if (!doc->live_audio || !_isStreamAddress(doc->live_audiostream))
            return;
        _videoManager->setDocClass(doc);
        if (!_videoManager->launchVideo(doc->live_audiostream, QStringLiteral("Live Radio"), QStringLiteral("radio")))
            return;
        doc->radioPlaying = true;
        doc->trackEvent(QStringLiteral("RiziDidu/Radio/PlayRadio"));
    } else {
        // Stopping only clears the flag and reports the event; the video manager is not called
        // here.
        doc->radioPlaying = false;
        doc->trackEvent(QStringLiteral("RiziDidu/Radio/StopRadio"));
    }
}

} // namespace fenmark
