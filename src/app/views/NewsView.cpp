/*
 * Builds the News pages on the shell's content layer from rows of feed values and takes them down
 * again. The add methods for the lists and the weather clear the old page, make a new holder and
 * fill it; the lists are then measured and, if too tall, put in a scroller. A tap on a story
 * freezes the list and asks the controller for a sub-screen. The article itself takes two steps, a
 * hidden frame from addArticle() and its content from updateNewsArticle(), and removeArticle()
 * sets the list going again. The holder, the scrollers and the current panel are shared by these
 * steps, so their order matters.
 */
#include "app/views/NewsView.h"
#include "app/clock/DigitalClockViewNews.h"
#include "app/components/News_Segment.h"
#include "app/screen/ContentController.h"
#include "app/shell/MainSwf.h"
#include "app/views/NewsArticle.h"
#include "app/views/WeatherScreen.h"
#include "platform/display/Bitmap.h"
#include "platform/events/Event.h"
#include "platform/text/TextField.h"
#include "toolkit/components/image/ImageContainer.h"
#include "toolkit/components/loaders/SpinningLoader.h"
#include "toolkit/components/scroller/Scroller.h"
#include "toolkit/control/AppContext.h"
#include "toolkit/utils/StringUtil.h"
#include "toolkit/utils/date/DateTimeFormat.h"

#include <algorithm>
#include <stdexcept>

namespace fenmark {

namespace {

// The property under which each story row carries its guid, beside the row's own guid() value.
const QString GUID = QStringLiteral("guid");
const QString ARTICLE = QStringLiteral("article");
const QString NO_TEXT = QStringLiteral("No text available");
// The picture box comes to 342 by 228.
constexpr double ARTICLE_PICTURE_W = 285 * 1.2;
constexpr double ARTICLE_PICTURE_H = 190 * 1.2;

// A column that the row doesn't have reads as empty text, so a short row leaves gaps on the page
// rather than stopping it.
QString field(const FeedRow& row, int i) { return row.value(i).toString(); }

// The weather icon's frame label: the forecast lower-cased with its blanks taken out, and its
// punctuation too, so that "Light rain shower (night)" finds "lightrainshowernight".
QString iconLabel(const QString& forecast) {
    QString label;
    // Only the plain space is taken out here; a tab or a hyphen falls to the letter-or-digit test
    // in the loop.
    for (const QChar c : StringUtil::remove(forecast.toLower(), QStringLiteral(" ")))
        if (c.isLetterOrNumber())
            label += c;
    return label;
}

// Null pointers and objects without a parent are passed over, so callers need no check of their
// own.
void detach(const rt::DisplayObjectPtr& o) {
    if (o)
        if (auto p = o->parent())
            p->removeChild(o.get());
}

// Draws the row into one transparent bitmap, 15 pixels taller for the gap under it, and puts it
// at the bottom of the row. The caller takes out what the bitmap now shows. The thumbnail stays
// live above the bitmap, so the bitmap must not hold it: its loader, drawn now, would stay in the
// row for good when the picture is slow or never comes.
std::shared_ptr<rt::Bitmap> flatten(MainSwf& shell, News_Segment& seg, double width, double spacing) {
    const double height = seg.height() + spacing;
    const auto& thumb = seg.imageContainer();
    // Remembered so that a thumbnail that was already hidden isn't switched on after the drawing.
    const bool thumbShown = thumb && thumb->visible();
    if (thumbShown)
        thumb->setVisible(false);
    auto bmp = shell.convertToBitmap(seg, true, width, height);
    if (thumbShown)
        thumb->setVisible(true);
    seg.addChildAt(bmp, 0);
    return bmp;
}

} // namespace

// The constructor is public because make_shared has to reach it, but the key type is protected, so
// outside code can't name it to make an instance.
NewsView::NewsView(SingletonKey) {}
NewsView::NewsView() { throw std::logic_error("[NewsView] Singleton. Use getInstance()"); }
// The countdown is a shared object that the display list may hold longer than this view lives, so
// it is told here too, not only in _clearPage().
NewsView::~NewsView() {
    if (newClock)
        newClock->removeTool();
}

std::shared_ptr<NewsView> NewsView::getInstance() {
    return AppContext::current().single<NewsView>([] { return std::make_shared<NewsView>(SingletonKey{}); });
}

// Runs when the countdown made in addTopStories() calls back. It builds nothing itself but goes to
// the controller with a fixed page key, whatever label comes in.
void NewsView::changeContentLive(const QVariantList&) {
    auto controller = ContentController::getInstance();
    _contentController = controller;
    controller->clearContent(QStringLiteral("news"));
}

// Replaces the remembered holder without emptying the one before, which is why the add methods
// call _clearPage() first. The holder starts at 0 and gets its final place from _placeList().
std::shared_ptr<rt::Sprite> NewsView::_newHolder() {
    MainSwf* shell = docClass();
    auto holder = std::make_shared<rt::Sprite>();
    holder->setName(QStringLiteral("contentHolder"));
    holder->setY(0);
    if (shell && shell->_contentLayer())
        shell->_contentLayer()->addChild(holder);
    _contentHolder = holder;
    return holder;
}

// Call this after the last row is added, because it measures the holder. With a screen 480 high, a
// menu of 50 and no clock, the list starts at 65: one 460 high would end at 525 and gets a
// scroller 415 high, while one 345 high ends at 410 and is simply moved down.
void NewsView::_placeList(double clockOffset) {
    MainSwf* shell = docClass();
    if (!shell || !_contentHolder)
        return;
    const double W = shell->_screenWidth, H = shell->_screenHeight;
    const double top = shell->menuHeightTop + _itemSpacing + clockOffset;
    if (top + _contentHolder->height() > H) {
        // Here the scroller takes the offset and the holder isn't moved by it; moving both would
        // count the offset twice.
        _scroller_mc = std::make_shared<Scroller>(_contentHolder, W, H - top);
        _scroller_mc->setName(QStringLiteral("_scroller_mc"));
        _scroller_mc->setY(top);
        shell->_contentLayer()->addChild(_scroller_mc);
    } else {
        _contentHolder->setY(top);
    }
}

// The add methods for lists and weather also call this on their early returns, so a page that
// can't be built doesn't leave the spinner turning.
void NewsView::_hideLoader() {
    if (AppContext::currentOrNull())
        SpinningLoader::getInstance()->removeLoader();
}

// ---- top stories ----

void NewsView::addTopStories(const FeedRows& rows) {
    // Row columns used here: 0 title, 1 description, 2 link, 3 date, 4 text, 5 picture address, 7
    // guid.
    MainSwf* shell = docClass();
    if (!shell || !shell->_contentLayer()) {
        _hideLoader();
        return;
    }
    // A second reply for the same page replaces the rows rather than stacking them.
    _clearPage();
    const auto& layer = shell->_contentLayer();
    const double W = shell->_screenWidth;

    double clockOffset = 0;
    // The countdown is shown only while the shell reports the time before the start.
    if (shell->returnChampionshipStatus(shell->tournamentStartDate, shell->audioEndDate) == u"pre") {
        // The view owns the clock and the clock owns this callback, so a strong pointer in it
        // would keep both alive for good.
        std::weak_ptr<NewsView> self = std::static_pointer_cast<NewsView>(weak_from_this().lock());
        newClock = std::make_shared<DigitalClockViewNews>(
            [self](const QVariantList& args) {
                if (auto s = self.lock())
                    s->changeContentLive(args);
            },
            QVariantList{QStringLiteral("Top Stories")});
        layer->addChild(newClock);
        newClock->setDocClass(shell->sharedShell());
        newClock->setScaleX(1.5);
        newClock->setScaleY(1.5);
        // The width is read after the scaling, so it is the enlarged clock that is centred: 200
        // wide becomes 300 and sits at 10 on a screen of 320.
        newClock->setX((W - newClock->width()) / 2);
        newClock->setY(shell->menuHeightTop + 5);
        newClock->startTimer();
        // Also the scaled size. A clock 60 high covers 5 to 65 below the menu and the list starts
        // at 75, which leaves 10 between them.
        clockOffset = newClock->height();
        newClockAdded = true;
    } else {
        newClockAdded = false;
    }

    auto holder = _newHolder();
    const double bgWidth = W - 2 * _leftMargin;
    const double pad = _imagePadding;
    double y = 0;
    // The list holds the stories last first; walking it from its end shows them in feed order.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        const FeedRow& row = rows[i];
        auto seg = std::make_shared<News_Segment>(_leftMargin, int(y));
        seg->setDocClass(shell->sharedShell());
        // The last entry of the list is shown first and gets the tall row of 140; the others start
        // at 100.
        const double height = i == rows.size() - 1 ? _topItemHeight : _regularHeight;
        auto bg = seg->bg();
        auto text = seg->descriptionText();
        auto arrow = seg->arrow_mc();
        if (bg) {
            bg->setWidth(bgWidth);
            bg->setHeight(height);
        }
        seg->setTitle(field(row, 0));
        seg->setDescription(field(row, 1));
        seg->setLink(field(row, 2));
        seg->setPubDate(field(row, 3) + QStringLiteral(" BST"));
        seg->setText(field(row, 4));

        // The thumbnail is a square of the row's first height less the padding, 126 in the top row
        // and 86 in the others. It doesn't grow when a long text makes the row taller further
        // down.
        const int thumb = int(std::max(0.0, height - 2 * pad));
        seg->setImageHeight(thumb);
        seg->imageContainer()->setPosition(pad, pad);
        if (arrow) {
            arrow->setScaleX(_arrowScale);
            arrow->setScaleY(_arrowScale);
            arrow->setX(bgWidth - arrow->width() - pad);
        }
        // In a regular row the text begins at 7 + 86 + 7 = 100. With a row 310 wide and an arrow
        // 20 wide, the arrow stands at 283, the text must end at 276 and gets a width of 176.
        const double textX = pad + thumb + pad;
        const double textRight = arrow ? arrow->x() - pad : bgWidth - pad;
        text->setWordWrap(true);
        text->setPosition(textX, pad);
        text->setWidth(std::max(0.0, textRight - textX));
        // Measured only now, when the text and its wrap width are both set. A text 90 high needs
        // 104 with its padding, so a row of 100 is stretched to fit.
        if (bg && text->height() + 2 * pad > bg->height())
            bg->setHeight(text->height() + 2 * pad);
        // Taken after the stretching, so the arrow is centred on the final row.
        const double rowHeight = bg ? bg->height() : height;
        if (arrow)
            arrow->setY((rowHeight - arrow->height()) / 2);

        const QString url = field(row, 5);
        seg->setMediaURL(url);
        seg->setMediaThumb(url);
        seg->setGuid(field(row, 7));
        seg->setProp(GUID, field(row, 7));

        // The row must be drawn while its parts are still in it. They are taken out straight
        // after, or they would lie over their own picture in the bitmap.
        auto bmp = flatten(*shell, *seg, seg->width(), _itemSpacing);
        for (const auto& part : {rt::DisplayObjectPtr(bg), rt::DisplayObjectPtr(text), rt::DisplayObjectPtr(arrow)})
            if (part && seg->contains(part.get()))
                seg->removeChild(part.get());
        holder->addChild(seg);
        // The bitmap's height already includes the gap of 15, so a row of 140 at 0 puts the next
        // one at 155.
        y += bmp->height();

        // The row answers as a whole, so a press on its thumbnail is a press on the row.
        seg->setMouseChildren(false);
        seg->setButtonMode(true);
        seg->setUseHandCursor(true);
        seg->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &NewsView::_rowHandler);
        seg->addEventListener(rt::MouseEvent::MOUSE_UP, this, &NewsView::_rowHandler);
    }
    _placeList(clockOffset);
    _hideLoader();
}

// Tells a tap from a drag and opens the article for a tap. The holder's mouseChildren flag doubles
// as a lock: it goes off at the first tap, and further taps are ignored until removeArticle() sets
// it again.
void NewsView::_rowHandler(rt::MouseEvent& e) {
    auto* target = dynamic_cast<News_Segment*>(e.currentTarget());
    if (!target || !_contentHolder || !_contentHolder->mouseChildren())
        return;
    if (e.type() == rt::MouseEvent::MOUSE_DOWN) {
        // Notes where the list stood at the press; the check at the release needs it to see
        // whether the list moved.
        if (_scroller_mc)
            _scroller_mc->setOldY(_contentHolder->y());
        return;
    }
    if (e.type() != rt::MouseEvent::MOUSE_UP)
        return;
    if (_scroller_mc && !_scroller_mc->checkClick())
        return; // the list was dragged
    // Local owners for the row, the scroller and the holder: they are still used after the
    // controller call, which may lead to this page being cleared and the members reset.
    auto keep = target->sharedDisplay();
    auto scroller = _scroller_mc;
    auto holder = _contentHolder;
    if (scroller)
        scroller->pauseScroller();
    holder->setMouseChildren(false);
    if (MainSwf* shell = docClass())
        shell->trackPageView(QStringLiteral("News/TopStories/Article/") + target->guid());
    auto controller = ContentController::getInstance();
    _contentController = controller;
    // A refusal is seen only by the count staying the same, so it has to be read before the call.
    const int before = controller->numSubScreens;
    controller->addSubScreen(keep, ARTICLE);
    // The controller refuses a tap while the layer slides; the list must not stay frozen then.
    if (controller->numSubScreens == before) {
        if (scroller && scroller->paused())
            scroller->pauseScroller();
        holder->setMouseChildren(true);
    }
}

// ---- bulletins ----

void NewsView::addBulletins(const FeedRows& rows) {
    MainSwf* shell = docClass();
    if (!shell || !shell->_contentLayer()) {
        _hideLoader();
        return;
    }
    _clearPage();
    auto holder = _newHolder();
    const double bgWidth = shell->_screenWidth - 2 * _leftMargin;
    const double pad = _imagePadding;
    double y = 0;
    // Bulletins appear in the order given, unlike the stories, and the first one gets no extra
    // height. Column 0 is the title and column 1 the date.
    for (const FeedRow& row : rows) {
        auto seg = std::make_shared<News_Segment>(_leftMargin, int(y));
        auto bg = seg->bg();
        auto text = seg->descriptionText();
        if (bg) {
            bg->setWidth(bgWidth);
            bg->setHeight(_regularHeight);
        }
        seg->setTitle(field(row, 0));
        seg->setPubDate(field(row, 1));
        text->setWordWrap(true);
        text->setPosition(pad, pad);
        text->setWidth(bgWidth - 2 * pad);
        if (bg && text->height() + 2 * pad > bg->height())
            bg->setHeight(text->height() + 2 * pad);
        // These parts go before the drawing, because a bulletin shows no arrow or picture and they
        // mustn't end up in its bitmap.
        for (const auto& part : {rt::DisplayObjectPtr(seg->arrow_mc()), rt::DisplayObjectPtr(seg->imageContainer()),
                                 rt::DisplayObjectPtr(seg->mcMask())})
            if (part && seg->contains(part.get()))
                seg->removeChild(part.get());
        auto bmp = flatten(*shell, *seg, bgWidth, _itemSpacing);
        for (const auto& part : {rt::DisplayObjectPtr(bg), rt::DisplayObjectPtr(text)})
            if (part && seg->contains(part.get()))
                seg->removeChild(part.get());
        // A bulletin opens nothing, so it takes no mouse input and gets no listeners.
        seg->setMouseChildren(false);
        seg->setMouseEnabled(false);
        holder->addChild(seg);
        y += bmp->height();
    }
    _placeList(0);
    _hideLoader();
}

// ---- weather ----

void NewsView::addWeather(const FeedRows& rows) {
    MainSwf* shell = docClass();
    // The check for rows comes before the clearing, so an empty reply leaves the page on screen as
    // it was.
    if (!shell || !shell->_contentLayer() || rows.isEmpty()) {
        _hideLoader();
        return;
    }
    _clearPage();
    const double W = shell->_screenWidth, H = shell->_screenHeight, T = shell->menuHeightTop;
    auto holder = _newHolder();
    auto screen = std::make_shared<WeatherScreen>();
    screen->setDocClass(shell->sharedShell());
    // The same member holds either the weather panel or an article. Code that means one of them
    // tests the type with a cast.
    _newArticle = screen;
    holder->addChild(screen);

    const auto& icon = screen->imageHolder();
    const auto& bg = screen->bg();
    const auto& details = screen->detailsText();
    icon->setPosition((W - icon->width()) / 2, T + _weatherBoxPadding);
    bg->setPosition(_leftMargin, icon->y() + icon->height() + _weatherBoxPadding);
    bg->setWidth(W - 2 * _leftMargin);
    // The panel ends one margin above the foot of the screen: starting at 250 on a height of 480
    // it gets 225. The lower limit keeps the height from going negative on a short screen.
    bg->setHeight(std::max(0.0, H - bg->y() - _leftMargin));

    // Only the first row counts: 0 time stamp, 1 day and 2 night temperature, 3 forecast, 4 icon,
    // 5 wind speed.
    const FeedRow& row = rows.first();
    const QDateTime when = row.value(0).toDateTime();
    // A stamp the feed got wrong shows no time rather than the phone's own.
    const QString updated =
        when.isValid() ? DateTimeFormat::formatTime(when, QStringLiteral("HH:mm")) + QStringLiteral(" BST") : QString();
    const QString forecast = field(row, 3);

    details->setWordWrap(true);
    details->setX(bg->x());
    details->setWidth(bg->width());
    screen->setForecast(StringUtil::capitalize(forecast, true));
    screen->setDayTemp(field(row, 1) + QStringLiteral("°C"));
    screen->setNightTemp(field(row, 2) + QStringLiteral("°C"));
    screen->setWindSpeed(field(row, 5));
    screen->setWeatherTimeStamp(updated);
    screen->setIcon(field(row, 4));

    // A forecast without a frame of its own keeps the first frame, the neutral icon.
    icon->gotoAndStop(iconLabel(forecast));
    // Has to come after the texts are set, since they decide the height that is centred.
    details->setY(bg->y() + (bg->height() - details->height()) / 2);
    _hideLoader();
}

// ---- article ----

void NewsView::addArticle(const std::shared_ptr<rt::DisplayObject>&) {
    // Makes the empty frame only. It stays hidden until updateNewsArticle() has the story, so no
    // half-built page slides in.
    MainSwf* shell = docClass();
    if (!shell || !shell->_contentLayer())
        return;
    if (_newArticle && std::dynamic_pointer_cast<NewsArticle>(_newArticle))
        removeArticle(); // one article at a time
    const double W = shell->_screenWidth;
    // Sub-screens lie side by side to the right of the list. On a width of 320 the first puts the
    // article at 325 and a second count gives 645; a count of zero is treated as one, which keeps
    // the article off the list.
    const int screens = std::max(1, ContentController::getInstance()->numSubScreens);
    auto article = std::make_shared<NewsArticle>(int(W * screens + _leftMargin), shell->menuHeightTop + 5);
    article->setVisible(false);
    const double width = W - 2 * _leftMargin;
    article->header()->setWidth(width);
    article->body()->setWidth(width);
    article->body()->setY(article->header()->y() + article->header()->height());
    shell->_contentLayer()->addChild(article);
    _newArticle = article;
}

// Fills the frame from addArticle() from top to bottom, since each height depends on the part
// above it. Columns: 0 title, 1 text, 2 picture address, 3 date.
void NewsView::updateNewsArticle(const FeedRows& rows) {
    MainSwf* shell = docClass();
    auto article = std::dynamic_pointer_cast<NewsArticle>(_newArticle);
    if (!shell || !article || rows.isEmpty()) {
        _hideLoader();
        return;
    }
    const FeedRow& row = rows.first();
    const double H = shell->_screenHeight;
    const auto& header = article->header();
    const auto& body = article->body();
    const auto& title = article->titleText();
    const auto& content = article->content();
    const auto& bodyText = article->bodyText();
    const double pad = _articlePadding;

    title->setWordWrap(true);
    title->setX(pad);
    title->setWidth(header->width() - 2 * pad);
    article->setTitle(field(row, 0));
    // Feed times carry " BST" on every screen, this one too.
    const QString date = field(row, 3);
    // Follows setTitle() because the date is added under the title. An empty date stays empty, so
    // no lone time zone is shown.
    article->setPubDate(date.isEmpty() ? date : date + QStringLiteral(" BST"));
    title->setY(0);
    // Title and date must be in place by now, because their joint height sets the header's: 46
    // gives 60, with 7 above and below the text.
    header->setHeight(title->height() + 14);
    body->setY(header->y() + header->height());
    // The panel takes what is left: 480 less 55 for the menu and its gap, 60 for the header and 5
    // at the foot is 360.
    body->setHeight(std::max(0.0, H - (shell->menuHeightTop + 5) - header->height() - 5));
    title->setY(header->y() + (header->height() - title->height()) / 2);
    article->setVisible(true);

    const QString url = field(row, 2);
    if (!url.isEmpty()) {
        // The size goes in before the address, because the picture is shown in the size set at
        // that moment.
        article->setImageWidth(int(ARTICLE_PICTURE_W));
        article->setImageHeight(int(ARTICLE_PICTURE_H));
        article->imageContainer()->setPosition((body->width() - ARTICLE_PICTURE_W) / 2, 0);
        article->setMediaURL(url);
    } else {
        article->setImageWidth(0);
        article->setImageHeight(0);
    }
    const QString text = field(row, 1);
    bodyText->setWordWrap(true);
    bodyText->setWidth(body->width() - 2 * pad);
    article->setDescription(text.isEmpty() ? NO_TEXT : text);
    // The text goes under the picture before the page is measured, so a long text that the move
    // pushes below the screen still gets its scroller.
    bodyText->setY(article->imageHeight() + 20);
    bodyText->setX((body->width() - bodyText->width()) / 2);

    content->setY(0);
    // The panel always reaches the foot of the screen, so the page itself is always "too tall";
    // what decides is whether the content fits the panel's inner height.
    if (content->height() > body->height() - 20) {
        // The inner height leaves 10 above and 10 below: a panel of 360 shows 340 of content, and
        // only taller content needs the scroller.
        _articleScroller = std::make_shared<Scroller>(content, body->width(), std::max(0.0, body->height() - 20));
        _articleScroller->setName(QStringLiteral("_articleScroller"));
        _articleScroller->setY(body->y() + 10);
        article->addChild(_articleScroller);
        article->setScrollerAdded(true);
    } else {
        content->setY(body->y() + 10);
    }
    _hideLoader();
}

// Can be called without an open article: it then only hides the spinner and frees the list. This
// is also what lifts the lock that _rowHandler() set.
void NewsView::removeArticle() {
    _hideLoader();
    auto article = std::dynamic_pointer_cast<NewsArticle>(_newArticle);
    if (article) {
        if (_articleScroller) {
            _articleScroller->remove();
            detach(_articleScroller);
        }
        article->imageContainer()->close();
        detach(article);
        _newArticle.reset();
    }
    _articleScroller.reset();
    // The list was paused at the tap; it goes on from there.
    if (_scroller_mc && _scroller_mc->paused())
        _scroller_mc->pauseScroller();
    if (_contentHolder)
        _contentHolder->setMouseChildren(true);
}

// ---- page clear ----

void NewsView::_clearPage() {
    // Called before a new page is built and from removeContent(). Each member may be empty, so a
    // second call does nothing more.
    if (_scroller_mc) {
        _scroller_mc->remove();
        detach(_scroller_mc);
        _scroller_mc.reset();
    }
    if (newClock) {
        newClock->removeTool();
        detach(newClock);
        newClock.reset();
    }
    newClockAdded = false;
    if (_contentHolder) {
        while (_contentHolder->numChildren() > 0) {
            // Held in a pointer of its own, so the row lives through its removal. Taking from the
            // end leaves the other indexes as they are.
            auto row = _contentHolder->getChildAt(_contentHolder->numChildren() - 1);
            row->removeListenersOf(this);
            // The holder may contain the weather panel instead of rows, hence the cast before the
            // thumbnail is closed.
            if (auto seg = std::dynamic_pointer_cast<News_Segment>(row))
                seg->imageContainer()->close();
            _contentHolder->removeChild(row.get());
        }
        detach(_contentHolder);
        _contentHolder.reset();
    }
    // The weather panel; an open article stays until its sub-screen closes.
    if (_newArticle && !std::dynamic_pointer_cast<NewsArticle>(_newArticle)) {
        detach(_newArticle);
        _newArticle.reset();
    }
}

// Goes further than _clearPage(): an open article goes too, and the whole content layer is
// emptied, whoever put the children there.
void NewsView::removeContent() {
    _clearPage();
    if (_articleScroller) {
        _articleScroller->remove();
        _articleScroller.reset();
    }
    _newArticle.reset();
    if (MainSwf* doc = docClass())
        if (const auto& layer = doc->_contentLayer())
            while (layer->numChildren() > 0)
                layer->removeChildAt(layer->numChildren() - 1);
}

} // namespace fenmark
