#pragma once
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

#include <QString>
#include <memory>

namespace fenmark {

// The Live Video page: the live hole coverage panel, the second stream's panel, and the art shown
// until a panel is filled. Each panel has a "watchText" field and a "play_button" icon.
class LiveVideoScreen : public rt::Sprite {
public:
    LiveVideoScreen();
    ~LiveVideoScreen() override;
    QString className() const override { return QStringLiteral("LiveVideoScreen"); }

    const std::shared_ptr<rt::MovieClip>& live_video() const { return live_video_; }
    const std::shared_ptr<rt::MovieClip>& live_ropes() const { return live_ropes_; }
    const std::shared_ptr<rt::Sprite>& pre_tournament() const { return pre_tournament_; }

    // Writing one shows its panel with the text (our own markup) in place of the art.
    const QString& liveVideoText() const { return _liveVideoText; }
    void setLiveVideoText(const QString& html);
    const QString& liveRopesText() const { return _liveRopesText; }
    void setLiveRopesText(const QString& html);
    void updatePlayButtonVisible(rt::MovieClip& panel, bool visible);

private:
    void _fill(rt::MovieClip& panel, const QString& html);

    QString _liveVideoText;
    QString _liveRopesText;
    int _titleTextSize = 16;
    int _subTitleSize = 14;
    QString _titleTextColor = QStringLiteral("#ffffff");

    std::shared_ptr<rt::MovieClip> live_video_;
    std::shared_ptr<rt::MovieClip> live_ropes_;
    std::shared_ptr<rt::Sprite> pre_tournament_;
};

} // namespace fenmark
