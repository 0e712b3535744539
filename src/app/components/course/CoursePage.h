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

// What the course pages have in common: a title band (header) over a white panel (body), the
// title field, and the content clip that holds the picture's container, its mask and the body
// text. The styles of title, second line and body are each page's own.
class CoursePage : public rt::Sprite {
public:
    struct Style {
        int size;
        QString colour;
    };

    CoursePage(const QString& symbol, Style title, Style second, Style body);
    ~CoursePage() override;

    const std::shared_ptr<rt::MovieClip>& header() const { return header_; }
    const std::shared_ptr<rt::MovieClip>& body() const { return body_; }
    const std::shared_ptr<rt::TextField>& titleText() const { return titleText_; }
    const std::shared_ptr<rt::MovieClip>& content() const { return content_; }
    const std::shared_ptr<rt::TextField>& bodyText() const { return bodyText_; }
    const std::shared_ptr<ImageContainer>& imageContainer() const { return imageContainer_; }
    const std::shared_ptr<rt::MovieClip>& mcMask() const { return mcMask_; }

    // Replaces the title field's content with the title.
    const QString& title() const { return _title; }
    void setTitle(const QString& v);
    // The body text. Built-in texts separate paragraphs with "<br>"; everything else is escaped.
    const QString& description() const { return _description; }
    void setDescription(const QString& v);
    // Loads a picture URL into the container, masked to imageWidth by imageHeight.
    const QString& mediaURL() const { return _mediaURL; }
    void setMediaURL(const QString& v);

    int imageHeight() const { return _imageHeight; }
    void setImageHeight(int v) { _imageHeight = v; }
    int imageWidth() const { return _imageWidth; }
    void setImageWidth(int v) { _imageWidth = v; }
    bool scrollerAdded() const { return _scrollerAdded; }
    void setScrollerAdded(bool v) { _scrollerAdded = v; }

    const QString& link() const { return _link; }
    void setLink(const QString& v) { _link = v; }
    const QString& text() const { return _text; }
    void setText(const QString& v) { _text = v; }
    const QString& mediaTitle() const { return _mediaTitle; }
    void setMediaTitle(const QString& v) { _mediaTitle = v; }
    const QString& mediaThumb() const { return _mediaThumb; }
    void setMediaThumb(const QString& v) { _mediaThumb = v; }
    const QString& guid() const { return _guid; }
    void setGuid(const QString& v) { _guid = v; }

    void removeSelf();

    // One styled paragraph of plain text (escaped), with "<br>" kept as a line break.
    static QString styled(const QString& text, const Style& style);

protected:
    // Appends a line in the second style under the title.
    void appendSecondLine(const QString& v);

    QString _title, _description, _link, _pubDate, _text, _mediaURL, _mediaTitle, _mediaThumb, _guid;
    int _imageHeight = 0;
    int _imageWidth = 0;
    bool _scrollerAdded = false;

private:
    Style titleStyle_, secondStyle_, bodyStyle_;
    std::shared_ptr<rt::MovieClip> header_, body_, content_, mcMask_;
    std::shared_ptr<rt::TextField> titleText_, bodyText_;
    std::shared_ptr<ImageContainer> imageContainer_;
};

} // namespace fenmark
