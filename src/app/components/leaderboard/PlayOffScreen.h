#pragma once
#include "platform/display/MovieClip.h"

#include <QString>
#include <memory>

namespace rt {
class TextField;
}

namespace fenmark {

class Scroller;

// The playoff sub-screen: a header with the status, the time of the last update and the refresh
// button, and the content with the description, the hole grid, the players and the commentary.
class PlayOffScreen : public rt::MovieClip {
public:
    PlayOffScreen();
    ~PlayOffScreen() override;
    QString className() const override { return QStringLiteral("PlayOffScreen"); }

    void setHeaderString(const QString& v);
    void setSubHeaderString(const QString& v);
    void setHeaderText(const QString& v) { setHeaderString(v); }
    void setDescription(const QString& v);
    // Markup, built by the caller from escaped feed text.
    void setCommentaryString(const QString& html);

    bool scrollerAdded() const { return _scrollerAdded; }
    void setScrollerAdded(bool v) { _scrollerAdded = v; }
    const std::shared_ptr<Scroller>& articleScroller() const { return _articleScroller; }
    void setArticleScroller(const std::shared_ptr<Scroller>& s) { _articleScroller = s; }

    const std::shared_ptr<rt::MovieClip>& header() const { return header_; }
    const std::shared_ptr<rt::MovieClip>& content() const { return content_; }
    const std::shared_ptr<rt::TextField>& holeText() const { return holeText_; }
    const std::shared_ptr<rt::TextField>& playerText() const { return playerText_; }
    const std::shared_ptr<rt::TextField>& comentaryText() const { return comentaryText_; }
    const std::shared_ptr<rt::TextField>& summaryText() const { return summaryText_; }
    const std::shared_ptr<rt::TextField>& descriptionText() const { return descriptionText_; }
    std::shared_ptr<rt::TextField> titleText() const;

    int titleTextSize() const { return _titleTextSize; }
    int subTitleTextSize() const { return _subTitleTextSize; }

private:
    std::shared_ptr<rt::TextField> textIn(const QString& name);

    int _titleTextSize = 22;
    int _subTitleTextSize = 18;
    QString _textColor = QStringLiteral("#0B4D2C");
    bool _scrollerAdded = false;
    std::shared_ptr<Scroller> _articleScroller;
    std::shared_ptr<rt::MovieClip> header_;
    std::shared_ptr<rt::MovieClip> content_;
    std::shared_ptr<rt::TextField> holeText_, playerText_, comentaryText_, summaryText_, descriptionText_;
};

} // namespace fenmark
