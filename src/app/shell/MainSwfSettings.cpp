#include "app/feeds/FeedNumber.h"
#include "app/feeds/FeedsManager.h"
#include "app/shell/MainSwf.h"
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/time/Timer.h"

#include <QHash>
#include <QTimeZone>
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace fenmark {

namespace {

constexpr int SETTINGS_ROWS = 17;
constexpr qint64 EPOCH_JULIAN_DAY = 2440588; // 1 January 1970
constexpr int VIDEO_ROWS = 8;

const QString ON = QStringLiteral("on");
const QString OFF_AIR = QStringLiteral("OFF AIR");
const QString PRE = QStringLiteral("PRE");
const QString POST = QStringLiteral("POST");
const QString ON_AIR = QStringLiteral("ON AIR");
const QString OFF_AIR_START = QStringLiteral("OFF AIR START");
const QString OFF_AIR_END = QStringLiteral("OFF AIR END");
const QString BAD_DATE = QStringLiteral("BAD DATE");

// The schedules are written in UK time; a zone database without it falls back to UK summer time.
const QTimeZone& scheduleZone() {
    static const QTimeZone zone = [] {
        QTimeZone z(MainSwf::SCHEDULE_TIME_ZONE.toUtf8());
        return z.isValid() ? z : QTimeZone(3600);
    }();
    return zone;
}

// QTimeZone::utc() builds a new zone at every call; a feed's dates ask for it at every field.
const QTimeZone& utcZone() {
    static const QTimeZone utc = QTimeZone::utc();
    return utc;
}

// One date field at fixed positions (from 0), read from its digits: false when it is cut short or
// holds anything but digits. Four digits at most, so no field can overflow what it becomes.
bool field(QStringView text, qsizetype from, int length, int& out) {
    if (from < 0 || text.size() < from + length)
        return false;
    int v = 0;
    for (qsizetype i = from; i < from + length; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    out = v;
    return true;
}

int toWholeNumber(const QString& text) {
    const double v = feednumber::number(text);
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp(std::trunc(v), double(INT_MIN), double(INT_MAX)));
}

// A zone's offset (ms) at a wall time of the given day (days since 1970). Schedule dates fall on a
// handful of days: a day with no clock change near it keeps one offset, remembered; on a day of a
// change the offset is taken at the wall time as UTC, then again at the instant that gives.
qint64 offsetOn(const QTimeZone& zone, qint64 day, qint64 wall) {
    auto offsetAt = [&zone](qint64 ms) {
        return qint64(zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC))) * 1000;
    };
    static QHash<QPair<QByteArray, qint64>, qint64> steady; // zone and day: offset, or NO_STEADY
    constexpr qint64 NO_STEADY = std::numeric_limits<qint64>::min();
    const auto key = qMakePair(zone.id(), day);
    auto it = steady.constFind(key);
    if (it == steady.constEnd()) {
        constexpr qint64 H = 3600000;
        const qint64 before = offsetAt(day * 86400000 - 15 * H), after = offsetAt(day * 86400000 + 39 * H);
        if (steady.size() > 4096)
            steady.clear();
        it = steady.insert(key, before == after ? before : NO_STEADY);
    }
    if (*it != NO_STEADY)
        return *it;
    return offsetAt(wall - offsetAt(wall));
}

QList<MainSwf::Row> rawRows(const QList<QVariant>& list) {
    QList<MainSwf::Row> rows;
    for (const QVariant& v : list)
        if (v.metaType().id() == QMetaType::QStringList)
            rows.append(v.toStringList());
    return rows;
}

QList<QVariant> windowList(const QList<MainSwf::Window>& windows) {
    QList<QVariant> out;
    for (const MainSwf::Window& w : windows)
        out.append(QVariant::fromValue(w));
    return out;
}

} // namespace

QDateTime MainSwf::_now() const {
    if (auto* p = rt::Platform::currentOrNull())
        return p->scheduler().wallNow();
    return QDateTime::currentDateTimeUtc();
}

void MainSwf::_setUtcOffset() { utcOffset = -_now().toLocalTime().offsetFromUtc() / 3600.0; }

// ---- settings ----

void MainSwf::configureAppSettings(const Rows& settings) {
    // Everything is worked out first, so a short or odd configuration changes all or nothing;
    // a missing settings row reads as empty, a missing schedule row gives no window.
    auto value = [&settings](int i) { return i < settings.size() ? settings[i].value(1) : QString(); };
    const QList<Row> video = rawRows(videoArray);
    const QList<Row> audio = rawRows(audioArray);
    if (settings.size() < SETTINGS_ROWS || video.size() < VIDEO_ROWS)
        rt::Platform::current().log().write(QStringLiteral("[MainSwf] short configuration: %1 settings, %2 video rows")
                       .arg(settings.size())
                       .arg(video.size()));

    // Ropes first: the video windows replace the raw rows they are read from.
    Broadcast ropes = getEndAndStartDateVideo(video, 4, 7);
    Broadcast live = getEndAndStartDateVideo(video, 0, 3);
    Broadcast radio = getEndAndStartDate(audio);

    config_refresh_ms = toWholeNumber(value(0));
    championship_status = value(1);
    live_video = value(2) == ON;
    live_videostream = value(3);
    live_audio = value(4) == ON;
    live_audiostream = value(5);
    event_Start_DateTime = value(7);
    play_off = value(8);
    eventid = value(9);
    practice_eventid = value(10);
    facebook_link = value(11);
    twitter_link = value(12);
    ostrelapp_link = value(13);
    live_ropes = value(15) == ON;
    live_ropes_stream = value(16);

    if (teeTimesList.isEmpty()) {
        static const char* const titles[8][2] = {
            {"Practice Day 1", "Sunday, July 10th"}, {"Practice Day 2", "Monday, July 11th"},
            {"Practice Day 3", "Tuesday, July 12th"}, {"Practice Day 4", "Wednesday, July 13th"},
            {"Day 1", "Thursday, July 14th"},         {"Day 2", "Friday, July 15th"},
            {"Day 3", "Saturday, July 16th"},         {"Day 4", "Sunday, July 17th"},
        };
        for (int i = 0; i < 8; ++i) {
            const QString& event = i < 4 ? practice_eventid : eventid;
            teeTimesList.append({event + QStringLiteral("&day=") + QString::number(i % 4 + 1),
                                 QString::fromLatin1(titles[i][0]), QString::fromLatin1(titles[i][1])});
        }
    }

    _setUtcOffset();
    ropesBroadcast_ = std::move(ropes);
    videoBroadcast_ = std::move(live);
    audioBroadcast_ = std::move(radio);
    ropesArray = windowList(ropesBroadcast_.windows);
    ropesStartDate = ropesBroadcast_.start;
    ropesEndDate = ropesBroadcast_.end;
    videoArray = windowList(videoBroadcast_.windows);
    videoStartDate = videoBroadcast_.start;
    videoEndDate = videoBroadcast_.end;
    audioArray = windowList(audioBroadcast_.windows);
    audioStartDate = audioBroadcast_.start;
    audioEndDate = audioBroadcast_.end;
    tournamentStartDate = _convertDate(event_Start_DateTime);

    addPollTimer();
    if (firstLoad) {
        firstLoad = false;
        _initTabController();
    }
}

void MainSwf::addPollTimer() {
    if (_pollTimer) {
        _pollTimer->stop();
        _pollTimer->removeListenersOf(this);
    }
    // Zero, negative or unreadable intervals would reload without pause.
    const int ms = std::max(config_refresh_ms, MIN_CONFIG_REFRESH_MS);
    _pollTimer = std::make_shared<rt::Timer>(ms, 1);
    _pollTimer->addEventListener(rt::TimerEvent::TIMER, this, QByteArrayLiteral("refreshConfig"),
                                 [this](rt::Event&) { _refreshConfig(); });
    _pollTimer->start();
}

bool MainSwf::pollTimerPending() const { return _pollTimer && _pollTimer->running(); }

// ---- broadcast windows ----

MainSwf::Broadcast MainSwf::getEndAndStartDateVideo(const QList<Row>& rows, int first, int last) const {
    Broadcast b;
    for (int i = first; i <= last && i < rows.size(); ++i) {
        const Row& row = rows[i];
        const QDateTime start = _convertDate(row.value(0) + QLatin1Char('T') + row.value(1));
        const QDateTime end = _convertDate(row.value(0) + QLatin1Char('T') + row.value(2));
        b.windows.append({start, end});
        // An unreadable bound, once held, is never replaced, and an unreadable date replaces nothing.
        if (!b.startHeld || (b.start.isValid() && start.isValid() && start < b.start)) {
            b.start = start;
            b.startHeld = true;
        }
        if (!b.endHeld || (b.end.isValid() && end.isValid() && end > b.end)) {
            b.end = end;
            b.endHeld = true;
        }
    }
    return b;
}

MainSwf::Broadcast MainSwf::getEndAndStartDate(const QList<Row>& rows) const {
    QList<Row> reversed(rows.rbegin(), rows.rend());
    return getEndAndStartDateVideo(reversed, 0, int(reversed.size()) - 1);
}

const MainSwf::Broadcast* MainSwf::_broadcast(const QString& kind) const {
    if (kind == u"video")
        return &videoBroadcast_;
    if (kind == u"ropes")
        return &ropesBroadcast_;
    if (kind == u"audio")
        return &audioBroadcast_;
    return nullptr;
}

QString MainSwf::_broadcastStatus(const QString& kind) const {
    const Broadcast* b = _broadcast(kind);
    if (!b)
        return OFF_AIR;
    const QDateTime now = _now();
    // An absent bound compares as long past; an unreadable one compares with nothing.
    if (b->startHeld && b->start.isValid() && now < b->start)
        return PRE;
    if (!b->endHeld || (b->end.isValid() && now > b->end))
        return POST;
    // Days are the schedule's days, so a phone in another zone sees the right window.
    const QDate today = now.toTimeZone(scheduleZone()).date();
    for (auto it = b->windows.crbegin(); it != b->windows.crend(); ++it) {
        const Window& w = *it;
        if (w.size() < 2 || !w[0].isValid() || !w[1].isValid())
            continue;
        if (w[0].toTimeZone(scheduleZone()).date() != today)
            continue;
        if (now < w[0])
            return OFF_AIR_START;
        if (now > w[1])
            return OFF_AIR_END;
        return ON_AIR;
    }
    return BAD_DATE;
}

QString MainSwf::checkVideoStatusLive(const QString& kind) const {
    if ((kind == u"video" && !live_video) || (kind == u"ropes" && !live_ropes))
        return OFF_AIR;
    return _broadcastStatus(kind);
}

QString MainSwf::returnLive(const QString& kind) const {
    if (!live_audio)
        return OFF_AIR;
    return _broadcastStatus(kind);
}

QString MainSwf::returnChampionshipStatus(const QDateTime& start, const QDateTime& end) const {
    const QDateTime now = _now();
    if (start.isValid() && now < start)
        return QStringLiteral("pre");
    if (start.isValid() && end.isValid() && now >= start && now < end)
        return QStringLiteral("during");
    return QStringLiteral("post");
}

// ---- dates ----

QDateTime MainSwf::_zoned(int year, int month, int day, int hour, int minute, int second,
                          const QTimeZone& zone) {
    if (year < 1 || year > 9999)
        return {};
    // Fields out of range roll into the neighbouring month, day or hour, as the feeds expect.
    QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    const int seconds = hour * 3600 + minute * 60 + second; // each field is at most 99
    date = date.addDays(seconds / 86400);
    if (!date.isValid())
        return {};
    // The instant worked out from the day number and the zone's offset, which is cheaper than
    // building a date in the zone and moving it.
    const qint64 epochDay = date.toJulianDay() - EPOCH_JULIAN_DAY;
    const qint64 wall = epochDay * 86400000 + qint64(seconds % 86400) * 1000;
    const qint64 instant = zone == utcZone() ? wall : wall - offsetOn(zone, epochDay, wall);
    // An instant: compared as such, and shown in the phone's time by DateTimeFormat. Placing it in
    // the phone's zone here would cost as much as the whole reading of the date.
    return QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC);
}

QDateTime MainSwf::_convertDate(const QString& text) const {
    const qsizetype t = text.indexOf(QLatin1Char('T'));
    if (t < 0)
        return {};
    const QStringView time = QStringView(text).mid(t + 1);
    int d, m, y, h, min, s;
    if (!field(text, 0, 2, d) || !field(text, 3, 2, m) || !field(text, 6, 4, y) || !field(time, 0, 2, h) ||
        !field(time, 3, 2, min) || !field(time, 6, 2, s))
        return {};
    return _zoned(y, m, d, h, min, s, scheduleZone());
}

QDateTime MainSwf::convertLeaderboardDate(const QString& text) const {
    int y, m, d, h, min, s;
    if (!field(text, 0, 4, y) || !field(text, 5, 2, m) || !field(text, 8, 2, d) || !field(text, 11, 2, h) ||
        !field(text, 14, 2, min) || !field(text, 17, 2, s))
        return {};
    return _zoned(y, m, d, h, min, s, utcZone());
}

QDateTime MainSwf::convertWeatherDate(const QString& text) const {
    int d, m, y, h, min, s;
    if (!field(text, 0, 2, d) || !field(text, 2, 2, m) || !field(text, 4, 4, y) || !field(text, 9, 2, h) ||
        !field(text, 11, 2, min) || !field(text, 13, 2, s))
        return {};
    return _zoned(y, m, d, h, min, s, utcZone());
}

QVariantMap MainSwf::returnDateObject(const QString& text) const {
    const QString time = text.mid(text.indexOf(QLatin1Char('T')) + 1);
    return {{QStringLiteral("day"), text.mid(0, 2)},   {QStringLiteral("month"), text.mid(3, 2)},
            {QStringLiteral("year"), text.mid(6, 4)},  {QStringLiteral("hour"), time.mid(0, 2)},
            {QStringLiteral("minute"), time.mid(3, 2)}, {QStringLiteral("seconds"), time.mid(6, 2)}};
}

} // namespace fenmark
