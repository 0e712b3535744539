#pragma once
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "player/video/VideoDocument.h"

#include <QDateTime>
#include <QTimeZone>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace rt {
class Bitmap;
class TextField;
class ReachabilityMonitor;
class Timer;
class Stage;
class DataEvent;
class TimerEvent;
} // namespace rt

namespace fenmark {

class AlertManager;
class ContentController;
class FeedsManager;
class GATrackingManager;
class SpinningLoader;
namespace navigation {
class TabController;
}

// The app's root display object: splash, screen geometry, the four layers, connectivity, the
// followed players, the configuration settings and broadcast windows, and the shared operations
// every screen reaches through its docClass.
class MainSwf : public rt::MovieClip, public VideoDocument {
public:
    using Row = QStringList;
    using Rows = QList<QStringList>;
    using Window = QList<QDateTime>; // [start, end]

    MainSwf();
    ~MainSwf() override;
    QString className() const override { return QStringLiteral("MainSwf"); }

    // Runs the start-up; the shell must already be on the stage (the runtime creates it there).
    void start();

    // Build settings, read from the platform's settings.
    QString CONFIG_FEED_PATH() const;
    QString GA_TRACKING_CODE() const;
    static inline const QString GA_BASE_TRACKING_STRING = QStringLiteral("Android/TheFenmarkApp/");
    QString POLL_URL() const;

    // ---- followed players ----
    // Stores followingArray when it differs from what the store last took.
    void updateMyPlayersCookie();
    // After a leaderboard read: keeps every followed id whatever the board holds, once each.
    void checkFollowingArray();
    bool checkArray(int playerId) const;

    // ---- shared operations ----
    void debugTrace(const QVariant& value);
    void trackPageView(const QString& page);
    void trackEvent(const QString& label) override;
    // The video overlay lies on the shell, above every app layer.
    rt::DisplayObjectContainer& overlayParent() override { return *this; }
    int overlayScreenWidth() const override { return _screenWidth; }
    int overlayScreenHeight() const override { return _screenHeight; }
    std::shared_ptr<rt::Bitmap> convertToBitmap(const rt::DisplayObject& source, bool transparent, double width,
                                                double height);
    // A row of a long list flattened in place: what it drew becomes one picture, its only child. The
    // picture has pixels only while it is on screen or near it; `rebuild` makes the row again to draw them.
    std::shared_ptr<rt::Bitmap> flattenRow(rt::DisplayObjectContainer& row, bool transparent, double width,
                                           double height, std::function<rt::DisplayObjectPtr()> rebuild);
    std::shared_ptr<rt::MovieClip> createBitmapMovieClip(const QString& className);
    void openLink(const QString& url);

    // ---- configuration settings, broadcast windows, dates ----
    // The configuration reload never runs more often than this, whatever the feed sets.
    static constexpr int MIN_CONFIG_REFRESH_MS = 60000;
    static inline const QString SCHEDULE_TIME_ZONE = QStringLiteral("Europe/London");

    void configureAppSettings(const Rows& settings);
    // Arms the one-shot configuration reload, replacing any pending one.
    void addPollTimer();
    bool pollTimerPending() const;
    QString returnChampionshipStatus(const QDateTime& start, const QDateTime& end) const;
    QString checkVideoStatusLive(const QString& kind) const;
    QString returnLive(const QString& kind) const;
    // Feed dates as instants (shown in the phone's local time); invalid when the text cannot be read.
    QDateTime _convertDate(const QString& text) const;          // dd-mm-yyyyThh:mm:ss, UK time
    QDateTime convertLeaderboardDate(const QString& text) const; // yyyy-mm-ddThh:mm:ss, UTC
    QDateTime convertWeatherDate(const QString& text) const;     // ddmmyyyy?hhmmss, UTC
    QVariantMap returnDateObject(const QString& text) const;

    // ---- layers and geometry ----
    const std::shared_ptr<rt::Sprite>& _navLayer() const { return navLayer_; }
    const std::shared_ptr<rt::Sprite>& _contentLayer() const { return contentLayer_; }
    const std::shared_ptr<rt::Sprite>& _landscapeLayer() const { return landscapeLayer_; }
    const std::shared_ptr<rt::Sprite>& _scoreCardLayer() const { return scoreCardLayer_; }
    const std::shared_ptr<rt::Sprite>& appLayer() const { return appLayer_; }
    std::shared_ptr<MainSwf> sharedShell() { return std::static_pointer_cast<MainSwf>(shared_from_this()); }

    int _screenWidth = 0;
    int _screenHeight = 0;
    int menuHeightTop = 80;
    bool connection = false;
    bool firstLoad = true;
    bool firstConnectionCheck = true;
    quint64 _launchAlert = 0; // the alert the first unreachable report opened, while it may be open
    bool radioPlaying = false;
    int championship_day = 1;
    int cutID = 0;
    int cutScore = 0;
    QDateTime playOffLastUpdated;
    QVariantList championshipInfoArray;
    QList<double> followingArray;

    // Settings by position and what the schedules give.
    int config_refresh_ms = 0;
    QString championship_status;
    bool live_video = false;
    QString live_videostream;
    bool live_audio = false;
    QString live_audiostream;
    bool live_ropes = false;
    QString live_ropes_stream;
    QString event_Start_DateTime;
    QString play_off;
    QString eventid;
    QString practice_eventid;
    QString facebook_link;
    QString twitter_link;
    QString ostrelapp_link;
    double utcOffset = 0;
    QDateTime videoStartDate, videoEndDate, audioStartDate, audioEndDate, ropesStartDate, ropesEndDate;
    QDateTime tournamentStartDate;
    QList<QVariant> videoArray; // raw rows (QStringList) before configureAppSettings, windows after
    QList<QVariant> audioArray;
    QList<QVariant> ropesArray;
    Rows teeTimesList;

    std::shared_ptr<navigation::TabController> _tabController;
    std::shared_ptr<FeedsManager> _feedsManager;
    std::shared_ptr<GATrackingManager> GAManager;
    std::shared_ptr<ContentController> _contentController;
    std::shared_ptr<SpinningLoader> _spinningLoader;
    std::shared_ptr<AlertManager> _alertManager;

    // The reachability monitor, once launched (tests drive it).
    rt::ReachabilityMonitor* monitor() const { return monitor_.get(); }
    bool launched() const { return launched_; }

protected:
    void getMyPlayersCookie();
    void setupTracking();

private:
    void _animateBG();
    void launchApp();
    void _addAppLayers();
    void _addAndroidListeners();
    void _onKeyDown(rt::Event& e);
    void _configureConnection();
    void _handle_status(rt::Event& e);
    void _initTabController();
    void _initFeedsManager();
    void _refreshConfig();
    QString followingText() const;

    // One broadcast kind: its windows with the earliest start and latest end. A bound is "held"
    // once a row set it, even to an unreadable date, which then blocks "PRE" or "POST".
    struct Broadcast {
        QList<Window> windows;
        QDateTime start, end;
        bool startHeld = false, endHeld = false;
    };
    Broadcast getEndAndStartDateVideo(const QList<Row>& rows, int first, int last) const;
    Broadcast getEndAndStartDate(const QList<Row>& rows) const;
    const Broadcast* _broadcast(const QString& kind) const;
    QString _broadcastStatus(const QString& kind) const;
    void _setUtcOffset();
    static QDateTime _zoned(int year, int month, int day, int hour, int minute, int second, const QTimeZone& zone);
    QDateTime _now() const;

    Broadcast videoBroadcast_, ropesBroadcast_, audioBroadcast_;

    std::shared_ptr<rt::MovieClip> appBG_;
    std::shared_ptr<rt::TextField> debugText_;
    std::shared_ptr<rt::Sprite> appLayer_;
    std::shared_ptr<rt::Sprite> navLayer_;
    std::shared_ptr<rt::Sprite> contentLayer_;
    std::shared_ptr<rt::Sprite> landscapeLayer_;
    std::shared_ptr<rt::Sprite> scoreCardLayer_;
    std::shared_ptr<rt::ReachabilityMonitor> monitor_;
    std::shared_ptr<rt::Timer> _pollTimer;
    bool launched_ = false;
    QString storedFollowing_; // the followed ids as the store last took them
};

} // namespace fenmark
