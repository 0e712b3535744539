/*
 * Answers a request for a feed with rows already held or with a download whose document goes to
 * the reader registered under its key. The configuration has to be read first, since it fills the
 * table that gives each feed its URL and time stamp. Configuration and content have a loader each
 * but share the completion and error handlers, which recognise the loader by the event's target
 * and look up its key in _dict. Failed loads, unreadable documents and unknown feeds end in
 * _errorXMLMangager(), which falls back on held data, a panel or an alert.
 */
#include "app/feeds/FeedsManager.h"
#include "app/feeds/FeedLimits.h"
#include "app/alert/AlertManager.h"
#include "app/components/DefaultContent.h"
#include "app/screen/ContentController.h"
#include "app/shell/MainSwf.h"
#include "platform/Platform.h"
#include "platform/events/Event.h"
#include "platform/log/DebugLog.h"
#include "platform/net/UrlLoader.h"
#include "platform/xml/XmlDocument.h"
#include "toolkit/control/AppContext.h"
#include "toolkit/utils/URLUtils.h"

#include <QUrl>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace fenmark {

namespace {

const QString TIME_STAMP = QStringLiteral("TimeStamp");
const QString CONNECTION_TITLE = QStringLiteral("Connection Error");
const QString CONNECTION_MESSAGE = QStringLiteral("Please try again.");
const QString CONNECTION_LABEL = QStringLiteral("OK");

// Feed elements are matched by local name in any namespace.
const char* localName(const pugi::xml_node& n) {
    const char* name = n.name();
    // For "ns:feed" this gives "feed". The result points into the document's own memory, so it is
    // good only while the document lives.
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

// A null node is simply no match, so a caller may pass the parent of a parent without testing it.
bool named(const pugi::xml_node& n, const char* local) {
    return n && n.type() == pugi::node_element && std::strcmp(localName(n), local) == 0;
}

// An absent attribute gives an empty string that is not null, unlike the null name _convertName()
// gives an unknown feed.
QString attr(const pugi::xml_node& n, const char* name) {
    return QString::fromUtf8(n.attribute(name).as_string(""));
}

// Percent-encoding leaves only ASCII, so the Latin-1 conversion loses nothing.
QString encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

// One stamp field by fixed positions; false when it is not a number.
bool stampField(const QString& s, int from, int length, int& out) {
    // Checked first because mid() on a short string returns what there is, and a piece such as
    // "20" of a four-digit field would still read as a number.
    if (s.size() < from + length)
        return false;
    bool ok = false;
    out = s.mid(from, length).toInt(&ok);
    return ok;
}

bool readStamp(const QString& s, int (&f)[6]) {
    // Offset and length of the six fields, the most significant first. The characters between them
    // are not checked, so any one-character separator will do.
    static const int pos[6][2] = {{0, 4}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}};
    for (int i = 0; i < 6; ++i)
        if (!stampField(s, pos[i][0], pos[i][1], f[i]))
            return false;
    return true;
}

} // namespace

FeedsManager::FeedsManager(SingletonKey) : _readers(defaultReaders()) {
    _contentController = ContentController::getInstance();
    _alertManager = AlertManager::getInstance();
}

FeedsManager::FeedsManager() { throw std::logic_error("[FeedsManager] Singleton. Use getInstance()"); }

FeedsManager::~FeedsManager() {
    clearLoader();
    clearConfigLoader();
}

std::shared_ptr<FeedsManager> FeedsManager::getInstance() {
    return AppContext::current().single<FeedsManager>([] { return std::make_shared<FeedsManager>(SingletonKey{}); });
}

// An empty reader unregisters its key; a completion under that key then throws in _complete() and
// takes the failure route.
void FeedsManager::setReader(const QString& key, Reader reader) {
    if (reader)
        _readers[key] = std::move(reader);
    else
        _readers.remove(key);
}

// An unknown key gives an empty reader, which _complete() tests for. Returning a copy keeps a
// running reader intact even if it replaces itself through setReader().
FeedsManager::Reader FeedsManager::_readXMLManager(const QString& key) const { return _readers.value(key); }

void FeedsManager::_log(const QString& line) const {
    if (auto* p = rt::Platform::currentOrNull())
        p->log().write(QStringLiteral("[FeedsManager] ") + line);
}

std::shared_ptr<ContentController> FeedsManager::controller() {
    if (!_contentController)
        _contentController = ContentController::getInstance();
    // The shell is held weakly, so each call locks it anew and passes it on only while it lives.
    if (auto doc = _docClass.lock())
        _contentController->setDocClass(doc);
    return _contentController;
}

// ---- names, stamps, caches ----

QString FeedsManager::_convertName(const QString& configName) {
    // The right-hand names are the keys used by the row caches, the readers and the failure
    // routes, so a change here has to be made there too. "CourseVideos", for example, becomes
    // "holes", which selects _holesArray.
    static const QHash<QString, QString> names = {
        {QStringLiteral("Leaderboard"), QStringLiteral("leaderboard")},
        {QStringLiteral("PlayerScorecards"), QStringLiteral("statistics")},
        {QStringLiteral("Weather"), QStringLiteral("weather")},
        {QStringLiteral("VideoOnDemand"), QStringLiteral("videos")},
        {QStringLiteral("News"), QStringLiteral("news")},
        {QStringLiteral("Bulletin"), QStringLiteral("bulletins")},
        {QStringLiteral("Players"), QStringLiteral("players")},
        {QStringLiteral("TeeTimes"), QStringLiteral("teetimes")},
        {QStringLiteral("CourseVideos"), QStringLiteral("holes")},
        {QStringLiteral("VideoStreaming"), QStringLiteral("videoStreaming")},
        {QStringLiteral("PlayOff"), QStringLiteral("playoff")},
    };
    return names.value(configName); // null for names the app does not know
}

bool FeedsManager::_compareTimeStamp(const QString& stored, const QString& fresh) {
    int a[6], b[6];
    // A stamp that cannot be read is taken as a change: a needless load beats a stale page.
    if (!readStamp(stored, a) || !readStamp(fresh, b))
        return true;
    // The first field that differs decides: stored fields ending in 8, 59 against fresh ones
    // ending in 9, 0 give true at the 9. Equal stamps, or a fresh one that is earlier, give false
    // and leave the held rows in use.
    for (int i = 0; i < 6; ++i)
        if (a[i] != b[i])
            return b[i] > a[i];
    return false;
}

const FeedRows* FeedsManager::rowsCache(const QString& feed) const {
    return const_cast<FeedsManager*>(this)->_rowsCacheMutable(feed);
}

FeedRows* FeedsManager::_rowsCacheMutable(const QString& feed) {
    if (feed == u"news")
        return &_newsArray;
    if (feed == u"bulletins")
        return &_bulletinsArray;
    if (feed == u"weather")
        return &_weatherArray;
    if (feed == u"teetimes")
        return &_teetimesArray;
    if (feed == u"videos")
        return &_videosArray;
    if (feed == u"holes")
        return &_holesArray;
    // Feeds without a row cache, the leaderboard and the playoff among them, give null, and
    // _getFeedURL() then loads them on each request.
    return nullptr;
}

// Looks at the content loader alone: a configuration reload does not count as pending content.
bool FeedsManager::contentLoadPending() const { return _xmlLoader && _xmlLoader->loading(); }

rt::RequestOptions FeedsManager::feedRequestOptions() {
    rt::RequestOptions o;
    // The configuration loader takes these options too, so its document is bounded at the same
    // 2,097,152 bytes as a feed.
    o.maxBytes = FeedLimits::DOCUMENT_LIMIT;
    return o;
}

// ---- configuration ----

bool FeedsManager::loadConfig() {
    // Without a shell or a connection nothing is started, and false tells the caller so; a
    // configuration load already under way is left alone.
    MainSwf* doc = docClass();
    if (!doc || !doc->connection)
        return false;
    _loadConfigXML(configPath, CONFIG_KEY);
    return true;
}

void FeedsManager::clearConfigLoader() {
    if (!_config_loader)
        return;
    // The listeners go first so that a late event cannot reach this object. The _dict entry goes
    // before the reset because the loader's address is its key.
    _config_loader->removeListenersOf(this);
    _dict.remove(_config_loader.get());
    _config_loader.reset();
    _updateLoading();
}

void FeedsManager::_loadConfigXML(const QString& url, const QString& key, const QString& query) {
    clearConfigLoader();
    _config_loader = std::make_shared<rt::UrlLoader>();
    // Listeners, key and options are all in place before load() is called, so the handlers can
    // identify the loader whenever its first event comes.
    _config_loader->addEventListener(rt::Event::COMPLETE, this, &FeedsManager::_xmlLoadComplete);
    _config_loader->addEventListener(rt::DataEvent::IO_ERROR, this, &FeedsManager::_xmlLoadError);
    _dict.insert(_config_loader.get(), key);
    _loading = true;
    _config_loader->setOptions(feedRequestOptions());
    _config_loader->load(buildRequestUrl(url, key, query));
}

void FeedsManager::_readConfig(const rt::XmlDocument& doc) {
    // Collected in locals and moved into the members only once feeds were found, so a useless
    // document cannot leave a half-replaced configuration.
    QList<FeedRow> feeds;
    QList<QStringList> settings;
    QList<QVariant> video, audio;

    // Every element below the root, in document order.
    const pugi::xml_node root = doc.root().node();
    if (root) {
        struct Walker : pugi::xml_tree_walker {
            // Pointers to the lists above, since a local class cannot use the automatic variables
            // of the function around it.
            QList<FeedRow>* feeds;
            QList<QStringList>* settings;
            QList<QVariant>* video;
            QList<QVariant>* audio;
            bool for_each(pugi::xml_node& n) override {
                // Other nodes are passed over with true; returning false would end the walk of the
                // whole tree.
                if (n.type() != pugi::node_element)
                    return true;
                const pugi::xml_node parent = n.parent();
                if (named(n, "feed") && named(parent, "feeds")) {
                    // _getFeedURL() reads these fields by position: name at 0, URL at 1, stamp at
                    // 2. A feed the app does not know gets a null name, so its row is kept but
                    // never matched.
                    feeds->append({_convertName(attr(n, "name")), attr(n, "value"), attr(n, "timestamp")});
                } else if (named(n, "setting") && named(parent, "settings")) {
                    settings->append({attr(n, "name"), attr(n, "value")});
                } else if (named(n, "onair") && named(parent.parent(), "schedule")) {
                    // The parent chooses the list, video or radio; an entry under any other
                    // element of the schedule is dropped.
                    QList<QVariant>* into = named(parent, "video") ? video : named(parent, "radio") ? audio : nullptr;
                    if (into)
                        into->append(QStringList{attr(n, "date"), attr(n, "starttime"), attr(n, "endtime"),
                                                 attr(n, "title")});
                }
                return true;
            }
        } walker;
        walker.feeds = &feeds;
        walker.settings = &settings;
        walker.video = &video;
        walker.audio = &audio;
        // traverse() is not a const member, so it runs on a copy; a node is only a handle to the
        // same tree.
        pugi::xml_node r = root;
        r.traverse(walker);
    }

    // An empty reply ends here as well: it has no root, so nothing was collected.
    if (feeds.isEmpty()) {
        // The feed table, settings and schedules of the last good configuration stay in force.
        _log(QStringLiteral("configuration without feeds"));
        _errorXMLMangager(CONFIG_KEY);
        return;
    }
    _feedArray = std::move(feeds);
    _settingsArray = std::move(settings);
    // The reload cycle got what the alert asked the user to retry: it must not stay over the page.
    if (_alertManager)
        _alertManager->closePopupOf(std::exchange(_configAlert, 0));
    MainSwf* shell = docClass();
    // The feed table and the settings list are in force by now; without a shell only the schedules
    // and the shell's own settings are passed over.
    if (!shell)
        return;
    shell->videoArray = std::move(video);
    shell->audioArray = std::move(audio);
    shell->ropesArray.clear();
    shell->configureAppSettings(_settingsArray);
}

// ---- content feeds ----

void FeedsManager::_getFeedURL(const QString& feed, bool force, const QString& query, const QString& override_) {
    // Both are set on each request, so one without an override clears what an earlier one left.
    // overPageLoad chooses the reader and is used up by one completion; errorPageLoad chooses the
    // failure route and stays until the next request.
    overPageLoad = override_.isEmpty() ? QString() : override_;
    errorPageLoad = overPageLoad;

    const FeedRow* row = nullptr;
    // Qt treats a null string as equal to an empty one, so an empty request must not be compared
    // with rows whose name is null.
    if (!feed.isEmpty()) {
        for (const FeedRow& r : _feedArray) {
            if (!r.isEmpty() && !r.at(0).isNull() && r.at(0) == feed) {
                row = &r;
                break;
            }
        }
    }
    if (!row) {
        // Nothing to load from: the request fails as a load would, showing cache or panel.
        _log(QStringLiteral("no feed named ") + feed);
        _errorXMLMangager(feed);
        return;
    }
    // row points into _feedArray, so its fields are copied before any call that might replace the
    // table.
    const QString url = row->value(1);
    const QString stamp = row->value(2);
    // For the feed "news" the key is "newsTimeStamp".
    const QString stampKey = feed + TIME_STAMP;

    const FeedRows* cache = rowsCache(feed);
    const QString stored = _timeStamps.value(stampKey);
    // Held rows are used only when the load is not forced, a stamp was stored, there are rows and
    // the configuration's stamp is not later. The null test stands before isEmpty(), and it also
    // guarantees that *cache below has something to point at.
    const bool load = force || stored.isEmpty() || !cache || cache->isEmpty() || _compareTimeStamp(stored, stamp);
    if (!load) {
        controller()->updateContent(*cache, feed);
        return;
    }
    _loadXML(url, feed, query);
    // Stored when asked, whatever the outcome.
    _timeStamps.insert(stampKey, stamp);
}

QString FeedsManager::buildRequestUrl(const QString& url, const QString& key, const QString& query) {
    if (query.isEmpty())
        return url;
    if (key == u"teetimes") {
        // The tee-time query is eventid "&day=" day; both values come from outside.
        const qsizetype day = query.lastIndexOf(QStringLiteral("&day="));
        // "12&day=3" has the mark at 2, so the id is "12" and the day, from position 2 + 5, is
        // "3". Each side is encoded on its own: an "&" inside a value becomes "%26", while the
        // joining "&day=" stays as written.
        if (day >= 0)
            return URLUtils::setQueryStringParam(url, QStringLiteral("eventid"),
                                                 encoded(query.left(day)) + QStringLiteral("&day=") +
                                                     encoded(query.mid(day + 5)));
        return URLUtils::setQueryStringParam(url, QStringLiteral("eventid"), encoded(query));
    }
    // name=value: the value is everything after the first "=", so a value holding "=" arrives whole.
    const qsizetype eq = query.indexOf(QLatin1Char('='));
    // Without "=" the whole query is the name and the value is empty.
    const QString name = eq < 0 ? query : query.left(eq);
    const QString value = eq < 0 ? QString() : query.mid(eq + 1);
    return URLUtils::setQueryStringParam(url, encoded(name), encoded(value));
}

void FeedsManager::_loadXML(const QString& url, const QString& key, const QString& query) {
    MainSwf* doc = docClass();
    // Returns before clearLoader(), so a load already running is not cancelled by a request that
    // cannot start.
    if (key != CONFIG_KEY && (!doc || !doc->connection)) {
        if (_alertManager) {
            if (auto d = _docClass.lock())
                _alertManager->setDocClass(d);
            // The button repeats this call with copies of its arguments. The weak pointer keeps an
            // open alert from holding the manager alive; once the manager is gone the button does
            // nothing here.
            std::weak_ptr<FeedsManager> self = std::static_pointer_cast<FeedsManager>(weak_from_this().lock());
            _alertManager->openAlert(CONNECTION_TITLE, CONNECTION_MESSAGE, CONNECTION_LABEL, [self, url, key, query] {
                if (auto s = self.lock())
                    s->_loadXML(url, key, query);
            });
        }
        return;
    }
    // There is one content load at a time: the newer request wins, and the older one can no longer
    // reach a reader.
    clearLoader();
    _xmlLoader = std::make_shared<rt::UrlLoader>();
    _xmlLoader->addEventListener(rt::Event::COMPLETE, this, &FeedsManager::_xmlLoadComplete);
    _xmlLoader->addEventListener(rt::DataEvent::IO_ERROR, this, &FeedsManager::_xmlLoadError);
    _dict.insert(_xmlLoader.get(), key);
    _loading = true;
    _xmlLoader->setOptions(feedRequestOptions());
    _xmlLoader->load(buildRequestUrl(url, key, query));
}

void FeedsManager::clearLoader() {
    if (!_xmlLoader)
        return;
    // Always closed, even when the configuration's completion already cleared the shared flag.
    _xmlLoader->removeListenersOf(this);
    _xmlLoader->close();
    _dict.remove(_xmlLoader.get());
    _xmlLoader.reset();
    _updateLoading();
}

// ---- completions ----

std::shared_ptr<rt::UrlLoader> FeedsManager::_loaderOf(const rt::Event& e) const {
    const void* target = e.target();
    // The target is an untyped pointer, so the loader is cast to its EventDispatcher base first;
    // the address of that part need not equal the address of the whole object.
    if (_xmlLoader && target == static_cast<const rt::EventDispatcher*>(_xmlLoader.get()))
        return _xmlLoader;
    if (_config_loader && target == static_cast<const rt::EventDispatcher*>(_config_loader.get()))
        return _config_loader;
    return nullptr; // a loader that was replaced or cancelled
}

void FeedsManager::_xmlLoadComplete(rt::Event& e) {
    // The local shared pointer keeps the loader and its data alive while a reader runs, even if
    // that reader starts another load and _xmlLoader is replaced.
    if (auto loader = _loaderOf(e))
        _complete(loader);
}

void FeedsManager::_updateLoading() {
    // Worked out from both loaders, so the end of one does not clear the flag while the other
    // still runs.
    _loading = (_xmlLoader && _xmlLoader->loading()) || (_config_loader && _config_loader->loading());
}

void FeedsManager::_complete(const std::shared_ptr<rt::UrlLoader>& loader) {
    _updateLoading();
    // Copied now, because a reader that starts a new load removes this loader's entry, and the key
    // is still needed for the failure route.
    const QString key = _dict.value(loader.get());
    try {
        rt::XmlDocument doc;
        // An empty reply is a document without elements; each reader has its case for that.
        const QByteArray& body = loader->data();
        if (!body.trimmed().isEmpty() && !doc.parse(body))
            throw FeedReadError(doc.error().toStdString());
        QString readerKey = key;
        // The configuration may complete while a page load with an override is under way; it must
        // neither go to that page's reader nor use up the override.
        if (key != CONFIG_KEY && !overPageLoad.isEmpty()) {
            readerKey = overPageLoad;
            overPageLoad.clear(); // serves this completion only
        }
        Reader reader = _readXMLManager(readerKey);
        if (!reader)
            throw FeedReadError("no reader for " + readerKey.toStdString());
        // _absoluteUrl() resolves against this address, so it holds only while the reader runs and
        // is cleared on success and in both handlers.
        _documentUrl = loader->url();
        reader(*this, doc);
        _documentUrl.clear();
    } catch (const std::exception& ex) {
        _documentUrl.clear();
        _log(QStringLiteral("%1 not read: %2").arg(key, QString::fromUtf8(ex.what())));
        // The loader's own key is passed, not readerKey: errorPageLoad still holds the override
        // and is applied by the failure route itself.
        _errorXMLMangager(key);
    } catch (...) {
        _documentUrl.clear();
        _log(QStringLiteral("%1 not read").arg(key));
        _errorXMLMangager(key);
    }
}

QString FeedsManager::_absoluteUrl(const QString& url) const { return URLUtils::resolve(url, _documentUrl); }

void FeedsManager::_xmlLoadError(rt::DataEvent& e) {
    auto loader = _loaderOf(e);
    // The loader was replaced or cancelled, so its failure must not disturb the page requested
    // since.
    if (!loader)
        return;
    _updateLoading();
    const QString key = _dict.value(loader.get());
    _log(QStringLiteral("%1 failed: %2").arg(key, e.text));
    _errorXMLMangager(key);
}

// ---- failure routes ----

void FeedsManager::_showPanel(const QString& key) {
    auto doc = _docClass.lock();
    if (!doc)
        return;
    _defaultContent = DefaultContent::getInstance();
    _defaultContent->setDocClass(doc);
    // The panel leaves 10 units of width free, and in height the top menu and 10 more: a 320 by
    // 480 screen with a menu of 50 gives 310 by 420.
    _defaultContent->setContent(key, doc->_screenWidth - 10, doc->_screenHeight - (doc->menuHeightTop + 10), doc);
}

void FeedsManager::_errorXMLMangager(const QString& key) {
    // The route's own failure must not escape into the loader's event turn.
    try {
        // A configuration failure keeps its own route even while a page's override is set. Names
        // such as "following" and "scoreCard", which are not in the feed name table, can arrive
        // through that override.
        const QString errorKey = (key != CONFIG_KEY && !errorPageLoad.isEmpty()) ? errorPageLoad : key;
        if (errorKey == CONFIG_KEY) {
            // The user is asked only while no configuration has been read. Once a feed table
            // exists, a failed reload is silent and just arms the timer below.
            if (_feedArray.isEmpty() && _alertManager) {
                if (auto d = _docClass.lock())
                    _alertManager->setDocClass(d);
                std::weak_ptr<FeedsManager> self = std::static_pointer_cast<FeedsManager>(weak_from_this().lock());
                const bool wasOpen = _alertManager->alertAdded;
                _alertManager->openAlert(CONNECTION_TITLE, CONNECTION_MESSAGE, CONNECTION_LABEL, [self] {
                    if (auto s = self.lock())
                        s->loadConfig();
                });
                // The number is noted only when no alert stood open before, so _readConfig() does
                // not later close an alert that was raised for something else.
                if (!wasOpen)
                    _configAlert = _alertManager->alertNumber();
            }
            // A failed reload must not end the reload cycle; arming replaces any pending timer.
            if (MainSwf* doc = docClass())
                doc->addPollTimer();
            return;
        }
        // Rows from an earlier load are preferred to an error panel, which appears only when none
        // are held.
        auto rowsOrPanel = [this](const QString& feed) {
            const FeedRows* cache = rowsCache(feed);
            if (cache && !cache->isEmpty())
                controller()->updateContent(*cache, feed);
            else
                _showPanel(feed);
        };
        if (errorKey == u"news" || errorKey == u"bulletins" || errorKey == u"weather" || errorKey == u"videos") {
            rowsOrPanel(errorKey);
        } else if (errorKey == u"leaderboard") {
            if (!_leaderboardArray.isEmpty())
                controller()->updateLeaderboard(_leaderboardArray, QStringLiteral("leaderboard"));
            else
                _showPanel(QStringLiteral("leaderboard"));
        } else if (errorKey == u"following") {
            if (!_followingArray.isEmpty())
                controller()->updateLeaderboard(_followingArray, QStringLiteral("following"), true);
            else
                _showPanel(QStringLiteral("followingPlayerError"));
        } else if (errorKey == u"playoff") {
            if (!_playoffArray.holesVector().isEmpty())
                controller()->updateSubScreenPlayoffData(_playoffArray, QStringLiteral("playoff"));
            else
                _showPanel(QStringLiteral("playoff"));
        } else if (errorKey == u"holes" || errorKey == u"teetimes") {
            _showPanel(errorKey);
        } else if (errorKey == u"readNewsArticle") {
            _showPanel(QStringLiteral("news"));
        } else if (errorKey == u"players") {
            // An empty list goes to the sub-screen itself here, with no panel in its place.
            controller()->updateSubScreenContent({}, QStringLiteral("playerProfile"));
        } else if (errorKey == u"readAllPlayers" || errorKey == u"followPlayer") {
            controller()->updateSubScreenContent({}, QStringLiteral("followPlayer"));
        } else if (errorKey == u"scoreCard") {
            controller()->_removeSubScreen(QStringLiteral("scorecard"), true);
        } else if (errorKey == u"statistics") {
            // The statistics sub-screen keeps its header and shows no rows for an empty list.
            controller()->updateSubScreenContent({}, QStringLiteral("statistics"));
        } else {
            // A key outside the chain, "videoStreaming" for one, is only logged, and this route
            // leaves the screen as it is.
            _log(QStringLiteral("no failure route for ") + errorKey);
        }
    } catch (const std::exception& ex) {
        _log(QStringLiteral("failure route of %1 failed: %2").arg(key, QString::fromUtf8(ex.what())));
    } catch (...) {
        _log(QStringLiteral("failure route of %1 failed").arg(key));
    }
}

} // namespace fenmark
