#include "app/feeds/FeedsManager.h"
#include "platform/xml/XmlDocument.h"

namespace fenmark {

// Every reader key with its reader, in one place. A key missing here takes its failure route when
// its feed arrives; the content, leaderboard and playoff readers are added here as they land.
const QHash<QString, FeedsManager::Reader>& FeedsManager::defaultReaders() {
    static const QHash<QString, Reader> table = {
        {CONFIG_KEY, &FeedsManager::_readConfig},
        {QStringLiteral("leaderboard"), &FeedsManager::_readLeaderboard},
        {QStringLiteral("following"), &FeedsManager::_readFollowing},
        {QStringLiteral("leaderboardLandscape"), &FeedsManager::_readLeaderboardLandscape},
        {QStringLiteral("playoff"), &FeedsManager::_readPlayOff},
        {QStringLiteral("teetimes"), &FeedsManager::_readTeeTimes},
        {QStringLiteral("readAllPlayers"), &FeedsManager::_readReadAllPlayers},
        {QStringLiteral("news"), &FeedsManager::_readNews},
        {QStringLiteral("readNewsArticle"), &FeedsManager::_readNewsArticle},
        {QStringLiteral("bulletins"), &FeedsManager::_readBulletins},
        {QStringLiteral("weather"), &FeedsManager::_readWeather},
        {QStringLiteral("videos"), &FeedsManager::_readVideos},
        {QStringLiteral("holes"), &FeedsManager::_readHoles},
        {QStringLiteral("players"), &FeedsManager::_readPlayers},
        {QStringLiteral("statistics"), &FeedsManager::_readStatistics},
        {QStringLiteral("scoreCard"), &FeedsManager::_readScoreCard},
    };
    return table;
}

} // namespace fenmark
