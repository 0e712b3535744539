/*
 * Keeps the visible parts of one article beside the feed values shown in them. The plain setters,
 * such as the one for the link, only store a value, while those without a body here also change
 * the text or the picture. Its size, place and scrolling come from outside: NewsView reaches the
 * clips through the getters, lays them out and records here that a scroller was added.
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

// The article page of a top story: the title with its date on the header band, the picture and the
// full text in the content clip on the panel under it.
class NewsArticle : public rt::Sprite {
public:
    NewsArticle(int x = 0, int y = 0);
    ~NewsArticle() override;
    QString className() const override { return QStringLiteral("NewsArticle"); }

    // The getters hand out the pointers as const references, so a caller can move, size and fill a
    // clip but can't put another in its place.
    const std::shared_ptr<rt::MovieClip>& body() const { return body_; }
    const std::shared_ptr<rt::MovieClip>& header() const { return header_; }
    const std::shared_ptr<rt::TextField>& titleText() const { return titleText_; }
    const std::shared_ptr<rt::MovieClip>& content() const { return content_; }
    const std::shared_ptr<rt::TextField>& bodyText() const { return bodyText_; }
    const std::shared_ptr<rt::MovieClip>& contentMask() const { return mcMask_; }
    const std::shared_ptr<ImageContainer>& imageContainer() const { return imageContainer_; }

    // Only a record for the view: setting it neither builds nor removes a scroller.
    bool scrollerAdded() const { return _scrollerAdded; }
    void setScrollerAdded(bool v) { _scrollerAdded = v; }
    // NewsView sets height and width before setMediaURL(), which uses them for the picture. It
    // also reads the height back to place the body text: 228 puts the text at 248, and 0, for a
    // story without a picture, puts it at 20.
    int imageHeight() const { return _imageHeight; }
    void setImageHeight(int v) { _imageHeight = v; }
    int imageWidth() const { return _imageWidth; }
    void setImageWidth(int v) { _imageWidth = v; }

    const QString& title() const { return _title; }
    void setTitle(const QString& v);       // the whole title text
    const QString& description() const { return _description; }
    void setDescription(const QString& v); // the body text
    const QString& link() const { return _link; }
    void setLink(const QString& v) { _link = v; }
    const QString& pubDate() const { return _pubDate; }
    void setPubDate(const QString& v);     // appended under the title
    const QString& text() const { return _text; }
    void setText(const QString& v) { _text = v; }
    const QString& mediaURL() const { return _mediaURL; }
    void setMediaURL(const QString& v);    // shows the picture in imageWidth x imageHeight
    const QString& mediaTitle() const { return _mediaTitle; }
    void setMediaTitle(const QString& v) { _mediaTitle = v; }
    const QString& mediaThumb() const { return _mediaThumb; }
    void setMediaThumb(const QString& v) { _mediaThumb = v; }
    const QString& guid() const { return _guid; }
    void setGuid(const QString& v) { _guid = v; }

    void removeSelf();

private:
    static QString styled(const QString& plain, int size, const QString& colour);

    QString _title, _description, _link, _pubDate, _text, _mediaURL, _mediaTitle, _mediaThumb, _guid;
    int _imageHeight = 0;
    int _imageWidth = 0;
    int _titleTextSize = 22;
    int _descriptionTextSize = 18;
    int _publishTextSize = 18;
    QString _titleTextColor = QStringLiteral("#001C4B");
    QString _descriptionTextColor = QStringLiteral("#333333");
    QString _publishTextColor = QStringLiteral("#999999");
    bool _scrollerAdded = false;

    std::shared_ptr<rt::MovieClip> body_, header_, content_, mcMask_;
    std::shared_ptr<rt::TextField> titleText_, bodyText_;
    std::shared_ptr<ImageContainer> imageContainer_;
};

} // namespace fenmark
