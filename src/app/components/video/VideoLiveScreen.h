#pragma once
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

#include <QString>
#include <memory>

namespace fenmark {

// The Live Audio page: one clip "image" holding the header, the radio's panel "bgImage" (its
// backdrop clip "bgImage", "watchText" and the "playBtn" icon), the play area "liveVideoBtn" over
// it and the Videos button "videoClipBtn". The page addresses those children itself.
class VideoLiveScreen : public rt::Sprite {
public:
    VideoLiveScreen();
    ~VideoLiveScreen() override;
    QString className() const override { return QStringLiteral("VideoLiveScreen"); }

    const std::shared_ptr<rt::MovieClip>& image() const { return image_; }

    // Stored only.
    const QString& title() const { return _titleText; }
    void setTitle(const QString& v) { _titleText = v; }
    const QString& subTitle() const { return _subTitle; }
    void setSubTitle(const QString& v) { _subTitle = v; }
    const QString& align() const { return _align; }
    void setAlign(const QString& v) { _align = v; }

private:
    int _titleTextSize = 18;
    int _subTitleSize = 14;
    QString _titleTextColor = QStringLiteral("#ffffff");
    QString _titleText;
    QString _subTitle;
    QString _align = QStringLiteral("left");

    std::shared_ptr<rt::MovieClip> image_;
};

} // namespace fenmark
