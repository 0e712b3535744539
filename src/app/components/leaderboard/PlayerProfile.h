#pragma once
#include "platform/display/MovieClip.h"

#include <QString>
#include <memory>

namespace rt {
class TextField;
}

namespace fenmark {

class ImageContainer;
class Scroller;

// The player profile sub-screen: photo, name, country and biography, and the two button rows
// the view adds under them. The name replaces the text; country and biography append to it, so
// they are written in that order.
class PlayerProfile : public rt::MovieClip {
public:
    PlayerProfile();
    ~PlayerProfile() override;
    QString className() const override { return QStringLiteral("PlayerProfile"); }

    const std::shared_ptr<rt::MovieClip>& profileTextMC() const { return profileTextMC_; }
    const std::shared_ptr<rt::TextField>& profileText() const { return profileText_; }
    const std::shared_ptr<rt::MovieClip>& mcMask() const { return mcMask_; }
    const std::shared_ptr<ImageContainer>& imageContainer() const { return imageContainer_; }

    const QString& playerName() const { return _playerName; }
    void setPlayerName(const QString& v);
    const QString& playerCountry() const { return _playerCountry; }
    void setPlayerCountry(const QString& v);
    const QString& playerBiography() const { return _playerBiography; }
    void setPlayerBiography(const QString& v);
    // Starts loading the photo, filled into the imageWidth x imageHeight frame and masked to it.
    const QString& playerPhoto() const { return _playerPhoto; }
    void setPlayerPhoto(const QString& url);

    int imageWidth() const { return _imageWidth; }
    void setImageWidth(int v) { _imageWidth = v; }
    int imageHeight() const { return _imageHeight; }
    void setImageHeight(int v) { _imageHeight = v; }
    int textHeight() const { return _textHeight; }
    bool scrollerAdded() const { return _scrollerAdded; }
    void setScrollerAdded(bool v) { _scrollerAdded = v; }
    const std::shared_ptr<Scroller>& articleScroller() const { return _articleScroller; }
    void setArticleScroller(const std::shared_ptr<Scroller>& s) { _articleScroller = s; }
    const QString& currentPosition() const { return _currentPosition; }
    void setCurrentPosition(const QString& v);

private:
    void append(const QString& html);

    int _bioTextSize = 20;
    int _nameTextSize = 24;
    QString _textColor = QStringLiteral("#FFFFFF"); // on the app's green
    bool _scrollerAdded = false;
    std::shared_ptr<Scroller> _articleScroller;
    int _imageHeight = 0;
    int _imageWidth = 0;
    int _textHeight = 0;
    QString _playerName, _playerBiography, _playerCountry, _playerPhoto;
    QString _currentPosition;

    std::shared_ptr<rt::MovieClip> profileTextMC_;
    std::shared_ptr<rt::TextField> profileText_;
    std::shared_ptr<rt::MovieClip> mcMask_;
    std::shared_ptr<ImageContainer> imageContainer_;
};

} // namespace fenmark
