#pragma once
#include "app/data/FeedRows.h"
#include "platform/core/Object.h"
#include "platform/display/DisplayObject.h"

#include <QString>
#include <memory>

namespace fenmark {
class MainSwf;
}

namespace fenmark::views {

// The screen manager of the RiziDidu tab: live video, live audio, videos on demand. (The player's
// video surface shares the name and lives in the player.)
// Draws nothing yet: the screens come with their own work. removeContent already empties the
// content layer, as every screen manager's does.
class VideoView : public rt::Object {
protected:
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
    explicit VideoView(SingletonKey);
    VideoView(); // refused: the single instance comes from getInstance()
    ~VideoView() override;
    static std::shared_ptr<VideoView> getInstance();

    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }

    virtual void addVideos(const FeedRows& rows);
    virtual void addLiveVideo();
    virtual void addLiveAudio();
    virtual void removeContent();

protected:
    std::weak_ptr<MainSwf> _docClass;
};

} // namespace fenmark::views
