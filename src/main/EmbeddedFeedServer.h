#pragma once
#include <QDateTime>
#include <QString>
#include <memory>

namespace rt {
class Settings;
}
namespace feedserver {
class FeedServer;
}

namespace fenmark {

// The sample feed server run inside the app when no configuration feed is set, on a free
// 127.0.0.1 port; the app then talks to it as to any server.
class EmbeddedFeedServer {
public:
    // Where the sample's live rows point (an rtmp or rtmpt application); the media fixture's by default.
    static inline const QString LIVE_URL_SETTING = QStringLiteral("sampleLiveUrl");

    EmbeddedFeedServer();
    ~EmbeddedFeedServer();

    // The sample folder: the "sampleDir" setting, else "sample" next to the program (or in
    // ../share/fenmark), else the source tree's. Empty when none is there.
    static QString findSampleDir(const rt::Settings& settings, const QString& programDir);

    // Starts serving and points configFeedUrl (and pollUrl, unless one is set) at the server.
    // A missing sample folder is only a warning (its feeds answer 404); false when it cannot listen
    // or the live address set is not one.
    bool start(rt::Settings& settings, const QString& programDir, QString& error, QString& warning);

    feedserver::FeedServer* server() const { return server_.get(); }

private:
    std::unique_ptr<feedserver::FeedServer> server_;
};

} // namespace fenmark
