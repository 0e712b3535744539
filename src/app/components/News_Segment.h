#pragma once
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

#include <QString>
#include <QVariantList>
#include <memory>

namespace rt {
class Event;
class TextField;
} // namespace rt

namespace fenmark {

class ImageContainer;
class MainSwf;

// The list row of the editorial lists and the player profile: a background, a text block with a
// title and optional subtitle and date under it, an arrow and a square thumbnail loaded from a URL.
// It also carries, as plain fields, what its caller needs when it is tapped. Callers size the
// background and place the text and the arrow; the row lays out only its thumbnail.
class News_Segment : public rt::Sprite {
public:
    News_Segment(int x = 0, int y = 0);
    ~News_Segment() override;
    QString className() const override { return QStringLiteral("News_Segment"); }

    // Children placed in the art.
    const std::shared_ptr<rt::MovieClip>& mcMask() const { return mcMask_; }
    const std::shared_ptr<rt::MovieClip>& arrow_mc() const { return arrow_mc_; }
    const std::shared_ptr<ImageContainer>& imageContainer() const { return imageContainer_; }
    const std::shared_ptr<rt::MovieClip>& bg() const { return bg_; }
    const std::shared_ptr<rt::TextField>& descriptionText() const { return descriptionText_; }

    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }
    int imageHeight() const { return _imageHeight; }
    void setImageHeight(int v) { _imageHeight = v; }

    // Replaces the text block's content with the title.
    const QString& title() const { return _title; }
    void setTitle(const QString& v);
    // Each appends a line under what the text block holds.
    const QString& subTitle() const { return _subTitle; }
    void setSubTitle(const QString& v);
    const QString& pubDate() const { return _pubDate; }
    void setPubDate(const QString& v);
    // Starts the thumbnail: set imageHeight and place imageContainer first.
    const QString& mediaThumb() const { return _mediaThumb; }
    void setMediaThumb(const QString& v);

    const QString& description() const { return _description; }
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
    void setType(const QString& v) { _type = v; }
    int playerID() const { return _playerID; }
    void setPlayerID(int v) { _playerID = v; }
    const QString& playerName() const { return _playerName; }
    void setPlayerName(const QString& v) { _playerName = v; }
    int currentPosition() const { return _currentPosition; }
    void setCurrentPosition(int v) { _currentPosition = v; }
    const QString& currentRank() const { return _currentRank; }
    void setCurrentRank(const QString& v) { _currentRank = v; }
    const QVariantList& arraySegment() const { return _arraySegment; }
    void setArraySegment(const QVariantList& v) { _arraySegment = v; }

protected:
    // Kept for callers that want them; the row attaches neither.
    void manageRemovedFromStage(rt::Event& e); // stops the thumbnail's load
    void manageImageLoaded();                  // draws the loaded thumbnail into a bitmap over the row

    QString _title;
    QString _subTitle;
    QString _description;
    QString _link;
    QString _pubDate;
    QString _text;
    QString _mediaURL;
    QString _mediaTitle;
    QString _mediaThumb;
    QString _guid;
    int _imageHeight = 0;
    int _playerID = 0;
    QString _playerName;
    int _currentPosition = 0;
    QVariantList _arraySegment;
    QString _currentRank;
    int _titleTextSize = 22;
    int _descriptionTextSize = 18;
    int _publishTextSize = 18;
    QString _titleTextColor = QStringLiteral("#001C4B");
    QString _descriptionTextColor = QStringLiteral("#333333");
    QString _publishTextColor = QStringLiteral("#999999");
    QString _type;
    std::weak_ptr<MainSwf> _docClass;

private:
    void appendLine(const QString& plain, int size, const QString& colour);
    static QString styled(const QString& plain, int size, const QString& colour);

    std::shared_ptr<rt::MovieClip> mcMask_;
    std::shared_ptr<rt::MovieClip> arrow_mc_;
    std::shared_ptr<ImageContainer> imageContainer_;
    std::shared_ptr<rt::MovieClip> bg_;
    std::shared_ptr<rt::TextField> descriptionText_;
};

} // namespace fenmark
