#pragma once
#include "app/data/FeedRows.h"
#include "app/data/LeaderboardList.h"
#include "app/data/PlayoffData.h"
#include "platform/core/Object.h"
#include "platform/net/NetworkBackend.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

namespace rt {
class Event;
class DataEvent;
class UrlLoader;
class XmlDocument;
} // namespace rt

namespace fenmark {

class AlertManager;
class ContentController;
class DefaultContent;
class MainSwf;

// A reader found a document it cannot use; the completion guard turns it into the failure route.
class FeedReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one place that talks to the feed server: the configuration feed and its feed table, then
// every content feed, one at a time, with its cache, its reader and its failure route.
class FeedsManager : public rt::Object {
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
    using FeedRow = QStringList;              // [feed name, URL, stamp]
    using Reader = std::function<void(FeedsManager&, const rt::XmlDocument&)>;

    static inline const QString MEDIA_NAMESPACE = QStringLiteral("http://search.yahoo.com/mrss/");
    static inline const QString CONFIG_KEY = QStringLiteral("config");

    explicit FeedsManager(SingletonKey);
    FeedsManager(); // refused: the single instance comes from getInstance()
    ~FeedsManager() override;
    static std::shared_ptr<FeedsManager> getInstance();

    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }
    QString configPath;
    QString timeStamp;

    // Starts a configuration load when the shell reports a connection; true when one started.
    bool loadConfig();
    void _getFeedURL(const QString& feed, bool force, const QString& query = QString(),
                     const QString& override_ = QString());
    void clearLoader();
    void clearConfigLoader();

    QList<int> _followPlayerLeaderBoard;

    // Readers by key. The table of built-in readers is filled in FeedsManagerReaders.cpp; a key
    // without a reader takes its failure route. Tests may put their own in place.
    static const QHash<QString, Reader>& defaultReaders();
    void setReader(const QString& key, Reader reader);
    Reader _readXMLManager(const QString& key) const;

    // What screens read: the caches themselves, never a copy, and never to be changed.
    const QList<FeedRow>& feedTable() const { return _feedArray; }
    const QList<QStringList>& settingsRows() const { return _settingsArray; }
    const FeedRows& newsArray() const { return _newsArray; }
    const FeedRows& bulletinsArray() const { return _bulletinsArray; }
    const FeedRows& weatherArray() const { return _weatherArray; }
    const FeedRows& teetimesArray() const { return _teetimesArray; }
    const FeedRows& videosArray() const { return _videosArray; }
    const FeedRows& holesArray() const { return _holesArray; }
    const LeaderboardList& leaderboardArray() const { return _leaderboardArray; }
    const LeaderboardList& followingArray() const { return _followingArray; }
    const QList<int>& positionArray() const { return _positionArray; }
    const PlayoffData& playoffArray() const { return _playoffArray; }
    // The rows cache of a feed ("_" + feed + "Array"); null for feeds without one.
    const FeedRows* rowsCache(const QString& feed) const;
    // The stamp stored at a feed's last request (feed + "TimeStamp"); null when never requested.
    QString storedTimeStamp(const QString& feed) const { return _timeStamps.value(feed + QStringLiteral("TimeStamp")); }

    bool loading() const { return _loading; }
    bool contentLoadPending() const;
    const QString& readerOverride() const { return overPageLoad; }
    const QString& errorOverride() const { return errorPageLoad; }

    static QString _convertName(const QString& configName);
    static bool _compareTimeStamp(const QString& stored, const QString& fresh);
    // The request URL of a feed: the query appended, its values percent-encoded.
    static QString buildRequestUrl(const QString& url, const QString& key, const QString& query);
    // Every feed request: a document over FeedLimits::DOCUMENT_LIMIT fails as a load.
    static rt::RequestOptions feedRequestOptions();

protected:
    // The leaderboard order: each returns a negative number, 0 or a positive number. Lists are
    // stored position descending, then name descending; the screens walk them from the end.
    static LeaderboardList& sortData(LeaderboardList& rows);
    static int sortByName(const LeaderboardData& a, const LeaderboardData& b);
    static int sortByPosition(const LeaderboardData& a, const LeaderboardData& b);
    static int sortByHole(const LeaderboardData& a, const LeaderboardData& b);
    static double formatHoleForSort(const QString& hole);
    static int sortStrings(QStringView x, QStringView y);
    static int sortNumbers(double x, double y);

private:
    friend class FeedsManagerTestAccess;
    friend class LeaderboardReaderTestAccess;

    void _loadConfigXML(const QString& url, const QString& key, const QString& query = QString());
    void _loadXML(const QString& url, const QString& key, const QString& query = QString());
    void _xmlLoadComplete(rt::Event& e);
    void _xmlLoadError(rt::DataEvent& e);
    void _complete(const std::shared_ptr<rt::UrlLoader>& loader);
    void _errorXMLMangager(const QString& key);
    void _showPanel(const QString& key);
    void _log(const QString& line) const;
    void _updateLoading();

    // Readers of this file; the content, leaderboard and playoff readers live in their own files.
    void _readConfig(const rt::XmlDocument& doc);
    // Leaderboard readers (FeedsManagerLeaderboard.cpp).
    void _readLeaderboard(const rt::XmlDocument& doc);
    void _readFollowing(const rt::XmlDocument& doc);
    void _readLeaderboardLandscape(const rt::XmlDocument& doc); // no request selects it
    bool _checkPlayerInLeaderBoard(int playerId) const;
    // Playoff reader (FeedsManagerPlayoff.cpp).
    void _readPlayOff(const rt::XmlDocument& doc);
    // Tee Times page and follow picker readers (FeedsManagerPlayers.cpp).
    void _readTeeTimes(const rt::XmlDocument& doc);
    void _readReadAllPlayers(const rt::XmlDocument& doc);
    // Videos reader, for the Videos page of the RiziDidu tab (FeedsManagerVideos.cpp).
    void _readVideos(const rt::XmlDocument& doc);
    // News tab readers: top stories, the article, bulletins and weather (FeedsManagerNews.cpp).
    void _readNews(const rt::XmlDocument& doc);
    void _readNewsArticle(const rt::XmlDocument& doc);
    void _readBulletins(const rt::XmlDocument& doc);
    void _readWeather(const rt::XmlDocument& doc);
    // Holes page reader, for the Course tab (FeedsManagerCourse.cpp).
    void _readHoles(const rt::XmlDocument& doc);

    // Player profile, statistics and scorecard readers, all of the statistics feed (FeedsManagerStatistics.cpp).
    void _readPlayers(const rt::XmlDocument& doc);
    void _readStatistics(const rt::XmlDocument& doc);
    void _readScoreCard(const rt::XmlDocument& doc);

    // An address read from the document being read, made absolute against that document's own.
    QString _absoluteUrl(const QString& url) const;

    FeedRows* _rowsCacheMutable(const QString& feed);
    std::shared_ptr<ContentController> controller();
    std::shared_ptr<rt::UrlLoader> _loaderOf(const rt::Event& e) const;

    std::shared_ptr<rt::UrlLoader> _xmlLoader;
    std::shared_ptr<rt::UrlLoader> _config_loader;
    std::weak_ptr<MainSwf> _docClass;
    // newsTimeStamp, playersTimeStamp, leaderboardTimeStamp, ...: keyed by feed name + "TimeStamp".
    QHash<QString, QString> _timeStamps;
    QString _documentUrl; // the address of the document a reader is reading
    QString overPageLoad;
    QString errorPageLoad;
    std::shared_ptr<DefaultContent> _defaultContent;
    bool _loading = false;
    QHash<const rt::UrlLoader*, QString> _dict;
    QList<FeedRow> _feedArray;
    QList<QStringList> _settingsArray;
    FeedRows _newsArray, _bulletinsArray, _weatherArray, _teetimesArray, _videosArray, _holesArray;
    LeaderboardList _leaderboardArray;
    QList<int> _positionArray;
    LeaderboardList _followingArray;
    PlayoffData _playoffArray;
    std::shared_ptr<ContentController> _contentController;
    std::shared_ptr<AlertManager> _alertManager;
    quint64 _configAlert = 0; // the alert a failed configuration opened, while it may be open
    QHash<QString, Reader> _readers;
};

} // namespace fenmark
