#pragma once
#include "platform/core/Object.h"
#include "platform/display/DisplayObjectContainer.h"

#include <QString>
#include <memory>
#include <vector>

namespace fenmark {

// The one launcher of videos, live streams and the live radio. For now it keeps each launch it
// is asked for and opens no overlay: playback comes with the player.
class VideoManager : public rt::Object {
protected:
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
    struct Launch {
        QString url;
        QString title;
        QString type;
    };

    explicit VideoManager(SingletonKey);
    VideoManager(); // refused: the single instance comes from getInstance()
    ~VideoManager() override;
    static std::shared_ptr<VideoManager> getInstance();

    // The document object; the caller sets it before every launch.
    rt::DisplayObjectContainer* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<rt::DisplayObjectContainer>& d) { _docClass = d; }

    // Player types: "kamp" (multi-bitrate), "ams" (live stream with picture), "radio" (without).
    virtual void launchVideo(const QString& url, const QString& title = QStringLiteral("Live Video"),
                             const QString& type = QStringLiteral("kamp"));

    // An overlay is shown; launches are refused while true. No overlay exists yet, so it stays false.
    bool videoAdded = false;
    const std::vector<Launch>& launches() const { return launches_; }

protected:
    std::weak_ptr<rt::DisplayObjectContainer> _docClass;

private:
    std::vector<Launch> launches_;
};

} // namespace fenmark
