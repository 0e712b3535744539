/*
 * Maps feed names, addresses and championship states to file paths by plain string building; it
 * does not look whether a file exists. The table in feeds() is the single source for both lookups,
 * and documentState() narrows the state before its name goes into a path.
 */
#include "feedserver/SampleLayout.h"

namespace feedserver {

// The list is built once and not changed, so the pointers the two lookups return stay valid while
// the program runs.
const QList<SampleLayout::Feed>& SampleLayout::feeds() {
    static const QList<Feed> list = {
        {"Leaderboard", "/feeds/leaderboard.xml", "leaderboard/%1.xml"},
        {"PlayerScorecards", "/feeds/statistics.xml", ""},
        {"Weather", "/feeds/weather.xml", "weather.xml"},
        {"VideoOnDemand", "/feeds/videos.xml", "videos.xml"},
        {"News", "/feeds/news.xml", "news/%1.xml"},
        {"Bulletin", "/feeds/bulletins.xml", "bulletins.xml"},
        {"Players", "/feeds/players.xml", "players.xml"},
        {"TeeTimes", "/feeds/teetimes.xml", ""},
        {"CourseVideos", "/feeds/holes.xml", "holes/%1.xml"},
        {"VideoStreaming", "/feeds/videostreaming.xml", "videostreaming.xml"},
        {"PlayOff", "/feeds/playoff.xml", "playoff/%1.xml"},
    };
    return list;
}

const SampleLayout::Feed* SampleLayout::feedByPath(const QString& urlPath) {
    for (const Feed& f : feeds())
        if (f.urlPath == urlPath)
            return &f;
    return nullptr;
}

const SampleLayout::Feed* SampleLayout::feedByName(const QString& configName) {
    for (const Feed& f : feeds())
        if (f.configName == configName)
            return &f;
    return nullptr;
}

QString SampleLayout::stateName(ChampionshipState state) {
    switch (state) {
    case ChampionshipState::Pre: return QStringLiteral("pre");
    case ChampionshipState::Mid: return QStringLiteral("mid");
    case ChampionshipState::Playoff: return QStringLiteral("playoff");
    case ChampionshipState::Final: return QStringLiteral("final");
    }
    return QString();
}

ChampionshipState SampleLayout::documentState(const QString& configName, ChampionshipState state) {
    // The news is written before the start and then during the rounds; nothing later.
    if (configName == u"News")
        return state == ChampionshipState::Pre ? state : ChampionshipState::Mid;
    // During the playoff the weather or hole feeds count as final: "CourseVideos" gives
    // "holes/final.xml", while "Leaderboard" gives "leaderboard/playoff.xml".
    if (state == ChampionshipState::Playoff && configName != u"Leaderboard" && configName != u"PlayOff")
        return ChampionshipState::Final;
    return state;
}

// Empty for an unknown name and for the feeds whose file depends on a query; those have their own
// functions below. A file without "%1", such as "weather.xml", is the same in every state.
QString SampleLayout::feedFile(const QString& configName, ChampionshipState state) {
    const Feed* f = feedByName(configName);
    if (!f || f->file.isEmpty())
        return QString();
    return f->file.contains(u"%1") ? f->file.arg(stateName(documentState(configName, state))) : f->file;
}

// Uses the same narrowing as the feeds, so during the playoff player 12 is read from
// "statistics/final/12.xml".
QString SampleLayout::statisticsFile(ChampionshipState state, const QString& playerId) {
    return QStringLiteral("statistics/%1/%2.xml")
        .arg(stateName(documentState(QStringLiteral("PlayerScorecards"), state)), playerId);
}

QString SampleLayout::articleFile(const QString& guid) {
    // Upper case makes the lookup independent of how the client wrote the guid: "ab-12" and
    // "AB-12" both give "articles/AB-12.xml".
    return QStringLiteral("articles/%1.xml").arg(guid.toUpper());
}

QString SampleLayout::teeTimesFile(const QString& eventId, const QString& day) {
    return QStringLiteral("teetimes/%1-%2.xml").arg(eventId, day);
}

QString SampleLayout::playerPicture(const QString& playerId) {
    return QStringLiteral("pics/players/%1.png").arg(playerId);
}

QString SampleLayout::newsThumbnail(int index) {
    return QStringLiteral("pics/news/%1-thumb.png").arg(index);
}

QString SampleLayout::newsPicture(int index) {
    return QStringLiteral("pics/news/%1.png").arg(index);
}

QString SampleLayout::videoThumbnail(int index) {
    return QStringLiteral("pics/videos/%1.png").arg(index);
}

// Video 3 is the 15-second clip and video 4 the 12-second one; the lengths have to match the files
// themselves.
SampleLayout::Clip SampleLayout::videoClip(int index) {
    if (index % 2 == 1)
        return {QStringLiteral("media/testcard.mp4"), 15};
    return {QStringLiteral("media/pattern.mp4"), 12};
}

SampleLayout::Clip SampleLayout::holeClip() { return {QStringLiteral("media/bars.mp4"), 10}; }

}  // namespace feedserver
