#pragma once

#include "feedserver/SampleCalendar.h"

#include <QList>
#include <QString>

namespace feedserver {

// Where each document of the sample championship lives: its address on the server and its
// file under the sample folder. Shared by the generator and the server so the two agree.
class SampleLayout {
public:
    struct Feed {
        QString configName;  // the name the configuration gives the feed
        QString urlPath;     // where the server answers it
        QString file;        // its document under the sample folder; "%1" stands for the state;
                             // empty for the feeds chosen by a query
    };

    // The configuration is asked for at this path with the query FeedName=Config.
    static QString configPath() { return QStringLiteral("/en/Feeds/Android.aspx"); }
    static QString configQuery() { return QStringLiteral("FeedName=Config"); }
    static QString configFile() { return QStringLiteral("config.xml"); }

    // Every feed the configuration lists, in its order.
    static const QList<Feed>& feeds();
    static const Feed* feedByPath(const QString& urlPath);
    static const Feed* feedByName(const QString& configName);

    static QString stateName(ChampionshipState state);
    // The state whose document a feed serves: while the playoff is played, only the leaderboard and
    // the playoff differ from the result (every score of the 72 holes is final); the news has a list
    // from before the start and one from the rounds.
    static ChampionshipState documentState(const QString& configName, ChampionshipState state);
    // The document of a feed that needs no query, for a state of the championship.
    static QString feedFile(const QString& configName, ChampionshipState state);
    static QString statisticsFile(ChampionshipState state, const QString& playerId);
    static QString articleFile(const QString& guid);
    static QString teeTimesFile(const QString& eventId, const QString& day);

    // Pictures are served from this folder, at the same path below the server's root.
    static QString picturesFolder() { return QStringLiteral("pics"); }
    static QString playerPicture(const QString& playerId);
    static QString newsThumbnail(int index);
    static QString newsPicture(int index);
    static QString videoThumbnail(int index);

    // The on-demand clips (made by scripts/sample-clips), served from this folder with byte ranges.
    struct Clip {
        QString file;  // under the sample folder, and at the same path below the server's root
        int seconds;   // its length, as scripts/sample-clips makes it
    };
    static QString mediaFolder() { return QStringLiteral("media"); }
    // Video k (from 1) of the videos feed: the test card for odd k, the moving pattern for even k.
    static Clip videoClip(int index);
    // Every hole's video: the bars.
    static Clip holeClip();

    static constexpr const char* EVENT_ID = "4501";
    static constexpr const char* PRACTICE_EVENT_ID = "4500";
};

}  // namespace feedserver
