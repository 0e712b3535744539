/*
 * Holds one video entry: some setters write straight into the row's display children, others just
 * store a value for a later reader. The order of calls matters: setTitle before setSubTitle,
 * because the second appends to the text the first replaces, and setImageHeight before
 * setMediaThumb, which reads the height when called. setTitle, setType and setVideoStreamUrl also
 * publish their value as a prop. The setters use the children without null tests, relying on the
 * constructor to make those the art lacks.
 */
#pragma once
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

#include <QString>
#include <memory>

namespace rt {
class TextField;
}

namespace fenmark {

class ImageContainer;
class MainSwf;

// The row of the Videos list: the group's date label, a card, a square thumbnail, the title with
// the description under it and a play icon. What a tap needs travels with it: the controller reads
// the "videoStreamUrl" and "title" props.
class VideoSegment : public rt::Sprite {
public:
    VideoSegment();
    ~VideoSegment() override;
    QString className() const override { return QStringLiteral("VideoSegment"); }

    // Children placed in the art.
    const std::shared_ptr<rt::MovieClip>& mcMask() const { return mcMask_; }
    const std::shared_ptr<ImageContainer>& imageContainer() const { return imageContainer_; }
    const std::shared_ptr<rt::TextField>& dateText() const { return dateText_; }
    const std::shared_ptr<rt::MovieClip>& bg() const { return bg_; }
    const std::shared_ptr<rt::TextField>& descriptionText() const { return descriptionText_; }
    const std::shared_ptr<rt::MovieClip>& playButton() const { return playButton_; }
    // Fully transparent from the start; setPubDate moves it over the date band and gives it the
    // card's width.
    const std::shared_ptr<rt::Sprite>& btnBlocker() const { return btnBlocker_; }

    // Null once the owner is gone. The returned pointer does not keep the object alive, so do not
    // store it.
    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }
    int imageHeight() const { return _imageHeight; }
    // Stores the side of the square thumbnail. A picture already set keeps its size until the next
    // setMediaThumb, where a negative value counts as 0.
    void setImageHeight(int v) { _imageHeight = v; }

    const QString& title() const { return _title; }
    void setTitle(const QString& v);       // the whole text block, in the title style
    const QString& subTitle() const { return _subTitle; }
    // Each call adds a paragraph, so a reused row needs setTitle first to clear the old text.
    void setSubTitle(const QString& v);    // a new paragraph under the title
    const QString& pubDate() const { return _pubDate; }
    // Appends to what the label holds, and takes the blocker's position from dateText and its
    // width from bg, so place and size those two first.
    void setPubDate(const QString& v);     // the group's date label
    const QString& mediaThumb() const { return _mediaThumb; }
    void setMediaThumb(const QString& v);  // set imageHeight and place imageContainer first

    const QString& description() const { return _description; }
    // Stored only; the visible description comes from setSubTitle.
    void setDescription(const QString& v) { _description = v; }
    const QString& link() const { return _link; }
    void setLink(const QString& v) { _link = v; }
    const QString& text() const { return _text; }
    void setText(const QString& v) { _text = v; }
    const QString& mediaURL() const { return _mediaURL; }
    void setMediaURL(const QString& v) { _mediaURL = v; }
    const QString& mediaTitle() const { return _mediaTitle; }
    void setMediaTitle(const QString& v) { _mediaTitle = v; }
    const QString& guid() const { return _guid; }
    void setGuid(const QString& v) { _guid = v; }
    const QString& type() const { return _type; }
    void setType(const QString& v);
    int playerID() const { return _playerID; }
    void setPlayerID(int v) { _playerID = v; }
    const QString& playerName() const { return _playerName; }
    void setPlayerName(const QString& v) { _playerName = v; }
    int currentPosition() const { return _currentPosition; }
    void setCurrentPosition(int v) { _currentPosition = v; }
    int videoID() const { return _videoID; }
    void setVideoID(int v) { _videoID = v; }
    const QString& videoStreamUrl() const { return _videoStreamUrl; }
    void setVideoStreamUrl(const QString& v);

private:
    // Escapes the text before wrapping it, so "A & B" shows as written. Callers pass plain text,
    // not markup.
    static QString styled(const QString& plain, int size, const QString& colour, bool bold);

    QString _title, _subTitle, _description, _link, _pubDate, _text, _mediaURL, _mediaTitle, _mediaThumb, _guid;
    // While this is 0, setMediaThumb gives the frame and the mask no size.
    int _imageHeight = 0;
    int _playerID = 0;
    QString _playerName;
    int _currentPosition = 0;
    QString _videoStreamUrl;
    int _videoID = 0;
    int _titleTextSize = 20;
    int _descriptionTextSize = 16;
    int _publishTextSize = 16;
    QString _titleTextColor = QStringLiteral("#001C4B");
    QString _descriptionTextColor = QStringLiteral("#333333");
    QString _publishTextColor = QStringLiteral("#ffffff");
    QString _type;
    std::weak_ptr<MainSwf> _docClass;

    std::shared_ptr<rt::MovieClip> mcMask_;
    // Created by the row and put in the place the art marks, so its position comes from the art.
    std::shared_ptr<ImageContainer> imageContainer_;
    std::shared_ptr<rt::TextField> dateText_;
    std::shared_ptr<rt::MovieClip> bg_;
    std::shared_ptr<rt::TextField> descriptionText_;
    std::shared_ptr<rt::MovieClip> playButton_;
    std::shared_ptr<rt::Sprite> btnBlocker_;
};

} // namespace fenmark
