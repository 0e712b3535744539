/*
 * Builds the Course screens on the shell's content layer and takes them down again. A tap comes
 * back to mouseHandler, which passes the tapped object to the ContentController, and such an
 * object carries the data for the next page: addHoleStats reads the feed values stored on a hole
 * row, and addHoleInfo reads the properties addHoleStats set on its info button. Hole pages form a
 * stack in _articleArray, from which removeArticle takes the newest, while removeContent clears
 * the base page and the layer. The shell is held weakly, so the page builders check it first and
 * remove the loader even when it is gone.
 */
#include "app/views/CourseView.h"
#include "app/components/News_Segment.h"
#include "app/components/course/CourseArticle.h"
#include "app/components/course/CourseHoleStats.h"
#include "app/components/course/CourseHoleStatsSegment.h"
#include "app/components/BouncyBar.h"
#include "app/screen/ContentController.h"
#include "app/shell/MainSwf.h"
#include "art/Library.h"
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/text/TextField.h"
#include "toolkit/components/image/ImageContainer.h"
#include "toolkit/components/image/ImageUtils.h"
#include "toolkit/components/loaders/SpinningLoader.h"
#include "toolkit/components/scroller/Scroller.h"
#include "toolkit/control/AppContext.h"
#include "toolkit/utils/StringUtil.h"
#include "toolkit/utils/URLUtils.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace fenmark {

namespace {

const QString TYPE = QStringLiteral("type");
const QString VIDEO_URL = QStringLiteral("videoStreamUrl");
const QString HOLE_STATS = QStringLiteral("holeStats");
const QString HOLE_INFO = QStringLiteral("holeInfo");
// addHoles asks the course table for "Hole1" up to "Hole18", so this count and the table's keys
// have to change together.
constexpr int HOLES = 18;
constexpr double LINK_ROW_HEIGHT = 65;
constexpr double LINKS_TOP = 230;

void log(const QString& line) { rt::Platform::current().log().write(line); }

void detach(const rt::DisplayObjectPtr& o) {
    if (o)
        if (auto p = o->parent())
            p->removeChild(o.get());
}

// Removes every child, last first, with whatever this view registered on it.
void clearChildren(rt::DisplayObjectContainer& parent, const rt::Object* owner) {
    // Counting down keeps the remaining indexes valid during removal. The listeners go first, so a
    // child that someone else still holds can no longer call back into the owner.
    for (int i = parent.numChildren() - 1; i >= 0; --i) {
        auto c = parent.getChildAt(i);
        c->removeListenersOf(owner);
        parent.removeChild(c.get());
    }
}

// A button that takes its events as a whole and shows the hand.
void makeButton(rt::DisplayObject& o, const QString& type) {
    // mouseHandler picks its branch from this property through typeOf. An object that is neither a
    // container nor a sprite gets the property and nothing more.
    o.setProp(TYPE, type);
    if (auto* c = dynamic_cast<rt::DisplayObjectContainer*>(&o))
        c->setMouseChildren(false);
    if (auto* s = dynamic_cast<rt::Sprite*>(&o)) {
        s->setButtonMode(true);
        s->setUseHandCursor(true);
    }
}

// The property set by makeButton wins over a News_Segment's own type. Anything else yields an
// empty string, which matches no branch of mouseHandler, so its click is ignored.
QString typeOf(const rt::DisplayObject& o) {
    const QVariant t = o.prop(TYPE);
    if (t.isValid())
        return t.toString();
    if (auto* row = dynamic_cast<const News_Segment*>(&o))
        return row->type();
    return {};
}

// A number in its shortest decimal form: a whole number without a point. A statistic the feed
// did not give as a number shows a dash, never "NaN".
QString shortest(double v) {
    if (!std::isfinite(v))
        return QStringLiteral("\u2013");
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// Past the end of the row value(i) gives an invalid variant, so a short row and a text that is no
// number both end as NaN. In a row of five entries index 7 gives NaN, which shortest turns into a
// dash.
double numberAt(const QVariantList& row, int i) {
    bool ok = false;
    const double v = row.value(i).toDouble(&ok);
    return ok ? v : std::nan("");
}

} // namespace

// make_shared needs a public constructor; the protected key type keeps outside code from calling
// this one.
CourseView::CourseView(SingletonKey) {}
CourseView::CourseView() { throw std::logic_error("[CourseView] Singleton. Use getInstance()"); }

// The buttons' listeners point at this view, and a hole page may outlive it in the display tree,
// so the pages still stacked are released here. Popped pages were already released by
// removeArticle.
CourseView::~CourseView() {
    for (const auto& page : _articleArray)
        for (const auto& b : {page->videoButton(), page->infoBtn()})
            if (b)
                b->removeListenersOf(this);
}

std::shared_ptr<CourseView> CourseView::getInstance() {
    return AppContext::current().single<CourseView>([] { return std::make_shared<CourseView>(SingletonKey{}); });
}

// Replacing _contentHolder makes a later removeContent clear the new page's rows. The previous
// holder is not taken off the layer here, so removeContent belongs before the next base page is
// built.
std::shared_ptr<rt::Sprite> CourseView::_newHolder() {
    auto holder = std::make_shared<rt::Sprite>();
    holder->setName(QStringLiteral("contentHolder"));
    _contentHolder = holder;
    if (MainSwf* shell = docClass())
        if (const auto& layer = shell->_contentLayer())
            layer->addChild(holder);
    return holder;
}

// Set the title before this call, since the band's height comes from the measured title. On a 320
// by 480 screen with a menu of 40 and a title 26 high, the page is 310 wide, the band 40 high and
// the body 480 - 45 - 40 - 5 = 390 high; the title sits at y 7 and the body text is 290 wide. The
// shell is used unchecked, so callers must have tested it.
void CourseView::_layoutPage(CoursePage& page) {
    MainSwf* shell = docClass();
    const double W = shell->_screenWidth, H = shell->_screenHeight, T = shell->menuHeightTop;
    const double w = W - 2 * _leftMargin;
    const double headerH = page.titleText()->height() + 14;
    page.header()->setPosition(0, 0);
    page.header()->setWidth(w);
    page.header()->setHeight(headerH);
    page.body()->setPosition(0, headerH);
    page.body()->setWidth(w);
    page.body()->setHeight(std::max(0.0, H - (T + _leftMargin) - headerH - _leftMargin));
    page.titleText()->setY((headerH - page.titleText()->height()) / 2);
    // The body text wraps inside the panel's padding.
    page.bodyText()->setWordWrap(true);
    page.bodyText()->setWidth(w - 2 * _articlePadding);
}

// Fill the content before this call, because its measured height decides the layout. With a body
// at y 40 and 390 high the view is 370 high: content of 371 goes into a scroller at y 50, which
// ends 10 pixels above the panel's lower edge. The content then starts at 0 inside the scroller,
// which carries the offset itself.
void CourseView::_placeContent(CoursePage& page, double contentTop) {
    MainSwf* shell = docClass();
    const auto& content = page.content();
    const double bodyTop = page.body()->y();
    const double viewH = page.body()->height() - 20;
    // Scroll also whenever the content is taller than the panel's view: otherwise the end of a
    // long text would lie below the screen where no finger can reach it.
    const bool tall = page.imageHeight() + 20 + content->height() > shell->_screenHeight;
    if (tall || content->height() > viewH) {
        content->setPosition(0, 0);
        _articleScroller = std::make_shared<Scroller>(content, page.body()->width(), viewH);
        _articleScroller->setName(QStringLiteral("_articleScroller"));
        _articleScroller->setPosition(0, bodyTop + 10);
        page.addChild(_articleScroller);
        page.setScrollerAdded(true);
    } else {
        content->setPosition(0, contentTop);
    }
}

// ---- the overview ----

void CourseView::addCourse() {
    MainSwf* shell = docClass();
    // Even when nothing can be built the loader has to go, or it would stay on the screen.
    if (!shell || !shell->_contentLayer()) {
        _hideLoader();
        return;
    }
    const auto& layer = shell->_contentLayer();
    _newHolder();

    auto article = std::make_shared<CourseArticle>();
    article->setPosition(_leftMargin, shell->menuHeightTop + _leftMargin);
    layer->addChild(article);
    _newArticle = article;

    // The table returns four entries even for an unknown key, so indexes 0 to 3 need no check. The
    // total yards and par go into the publication date's place.
    const QStringList course = _courseTable(QStringLiteral("course"));
    article->setTitle(course[0]);
    article->setPubDate(course[1]);
    _layoutPage(*article);

    const double w = article->body()->width();
    auto picture = shell->createBitmapMovieClip(course[3]);
    ImageUtils::fitImageToFrame(*picture, w - 20, article->height(), ImageUtils::METHOD_FIT_SCALEUP);
    picture->setPosition(std::round((w - picture->width()) / 2), 0);
    picture->setName(QStringLiteral("picture"));
    article->content()->addChild(picture);
    // Rounding up keeps the text clear of a picture with a fractional height: 180.3 becomes 181
    // and the text starts at 201. The same value enters the scroll decision in _placeContent.
    article->setImageHeight(int(std::ceil(picture->height())));

    article->setDescription(course[2]);
    const auto& text = article->bodyText();
    text->setPosition(std::round((w - text->width()) / 2), article->imageHeight() + 20);

    _placeContent(*article, article->body()->y() + 10);
    _hideLoader();
}

// ---- the holes ----

void CourseView::addHoles(const FeedRows& rows) {
    MainSwf* shell = docClass();
    if (!shell || !shell->_contentLayer()) {
        _hideLoader();
        return;
    }
    const double W = shell->_screenWidth, H = shell->_screenHeight, T = shell->menuHeightTop;
    const auto& layer = shell->_contentLayer();
    auto holder = _newHolder();
    holder->setY(0);
    holder->setMouseChildren(true);

    double y = 0;
    for (int n = 1; n <= HOLES; ++n) {
        const int i = n - 1;
        auto row = std::make_shared<News_Segment>(5, int(y));
        const auto& bg = row->bg();
        bg->setWidth(W - 10);
        // No thumbnail is loaded: the hole's own picture stands in its place, and the empty
        // container and its mask must not widen the row.
        detach(row->mcMask());
        detach(row->imageContainer());

        const QStringList hole = _courseTable(QStringLiteral("Hole%1").arg(n));
        row->setTitle(hole[0]);
        row->setDescription(hole[1]);
        row->setText(hole[2]);
        row->setMediaURL(hole[3]);
        // The yards and par are stored twice; addHoleStats reads the description as the start of
        // its statistics line. The story from setText travels on to the information page through
        // the info button.
        row->setSubTitle(hole[1]);
        // Feed rows match holes by position, so rows[0] belongs to hole 1. A feed of fewer than 18
        // rows leaves the later holes with an empty list: they are still drawn from the table, but
        // get no listeners and no hand cursor.
        const QVariantList feedRow = i < rows.size() ? rows[i] : QVariantList();
        row->setArraySegment(feedRow);
        row->setDocClass(shell->sharedShell());
        row->setName(hole[0]);

        const auto& arrow = row->arrow_mc();
        arrow->setScaleX(_arrowScale);
        arrow->setScaleY(_arrowScale);
        arrow->setPosition(bg->x() + bg->width() - arrow->width() - 2 * _imagePadding,
                           bg->y() + (bg->height() - arrow->height()) / 2);

        // The frame is the row's height wide and its width high: the picture is held to the
        // row's height across, whatever its own shape.
        auto picture = shell->createBitmapMovieClip(hole[3]);
        ImageUtils::fitImageToFrame(*picture, bg->height(), bg->width(), ImageUtils::METHOD_FIT);
        picture->setPosition(5, std::round(bg->y() + (bg->height() - picture->height()) / 2));
        picture->setName(QStringLiteral("picture"));
        row->addChild(picture);

        const auto& text = row->descriptionText();
        text->setAutoSize(rt::TextFieldAutoSize::LEFT);
        text->setPosition(picture->x() + picture->width() + 2 * _imagePadding,
                          std::round(bg->y() + (bg->height() - text->height()) / 2));

        // One picture of the row; the live picture stays on top of it.
        auto bitmap = shell->convertToBitmap(*row, true, row->width(), row->height() + _itemSpacing);
        row->addChildAt(bitmap, 0);
        // The bitmap already shows these parts. Taking them off before convertToBitmap would leave
        // them out of it.
        row->removeChild(bg.get());
        row->removeChild(text.get());
        row->removeChild(arrow.get());

        holder->addChild(row);
        // The spacing is part of the bitmap, so no gap is added: a row 80 high asks for a bitmap
        // of 95, and the next row starts that much lower.
        y += bitmap->height();
        row->setMouseChildren(false);
        row->setType(QStringLiteral("holeRow"));
        row->setProp(TYPE, QStringLiteral("holeRow"));
        if (!feedRow.isEmpty()) {
            row->setButtonMode(true);
            row->setUseHandCursor(true);
            // Press and release are watched instead of click, because a finger that drags the list
            // also ends on a row. On release mouseHandler asks the scroller whether it was a tap.
            row->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &CourseView::mouseHandler);
            row->addEventListener(rt::MouseEvent::MOUSE_UP, this, &CourseView::mouseHandler);
        }
    }

    // With a menu of 40 and a screen height of 480 the list starts at 55, and a holder taller than
    // 425 goes into a scroller of that height. The holder then keeps y 0, since the scroller has
    // the offset.
    const double top = T + _itemSpacing;
    if (top + holder->height() > H) {
        _scroller_mc = std::make_shared<Scroller>(holder, W, H - top);
        _scroller_mc->setName(QStringLiteral("_scroller_mc"));
        _scroller_mc->setPosition(0, top);
        layer->addChild(_scroller_mc);
    } else {
        holder->setY(top);
    }
    _hideLoader();
}

void CourseView::_pushHolePage(const std::shared_ptr<CourseHoleStats>& page) {
    MainSwf* shell = docClass();
    // Stored before it is placed, because the size must already count this page: on a screen 320
    // wide the first page lands at x 325 and the second at 645.
    _articleArray.push_back(page);
    page->setPosition(double(shell->_screenWidth) * _articleArray.size() + _leftMargin,
                      shell->menuHeightTop + _leftMargin);
}

// Call this after _layoutPage, as the position comes from the header's size. The address and title
// are stored on the button because the handler passes on nothing but the tapped object.
void CourseView::_armVideoButton(CourseHoleStats& page, const QString& url, const QString& title) {
    const auto& video = page.videoButton();
    const double w = page.header()->width(), h = page.header()->height();
    video->setPosition(w - video->width() - _imagePadding, std::round((h - video->height()) / 2));
    makeButton(*video, QStringLiteral("videoBtn"));
    video->setProp(VIDEO_URL, url);
    video->setProp(QStringLiteral("title"), title);
    video->addEventListener(rt::MouseEvent::CLICK, this, &CourseView::mouseHandler);
}

void CourseView::addHoleStats(const std::shared_ptr<rt::DisplayObject>& item) {
    MainSwf* shell = docClass();
    // The feed values live on the row, so any item that is not a News_Segment, null included, ends
    // here with just the loader removed.
    auto row = std::dynamic_pointer_cast<News_Segment>(item);
    if (!shell || !shell->_contentLayer() || !row) {
        _hideLoader();
        return;
    }
    auto page = std::make_shared<CourseHoleStats>();
    _pushHolePage(page);

    // Index 1 is the video address, 2 to 6 are the five counts in the order of LABELS, 7 is the
    // average and 8 the rank.
    const QVariantList& stats = row->arraySegment();
    const QString video = stats.value(1).toString();
    double counts[5];
    for (int k = 0; k < 5; ++k)
        counts[k] = numberAt(stats, 2 + k);
    const double average = numberAt(stats, 7), rank = numberAt(stats, 8);

    page->setTitle(row->title());
    // For the first hole with an average of 4.25 and a rank of 3 this reads "444 Yards | Par 4 |
    // Average 4.25 | Rank 3". The info button carries the same line to the next page.
    const QString statsLine = row->description() + QStringLiteral(" | Average ") + shortest(average) +
                              QStringLiteral(" | Rank ") + shortest(rank);
    page->setSubTitle(statsLine);
    _layoutPage(*page);
    _armVideoButton(*page, video, row->title());

    const double w = page->body()->width();
    auto picture = shell->createBitmapMovieClip(row->mediaURL());
    ImageUtils::fitImageToFrame(*picture, w - 20, page->height(), ImageUtils::METHOD_FIT_SCALEUP);
    picture->setPosition(std::round((w - picture->width()) / 2), 0);
    picture->setName(QStringLiteral("picture"));
    page->content()->addChild(picture);
    page->setImageHeight(int(std::ceil(picture->height())));
    page->content()->setPosition(0, page->header()->height() + 5);

    // On the stage before the bars start: a bar that joins the stage resets itself.
    shell->_contentLayer()->addChild(page);

    // A count that is no number is skipped here: one NaN would make the whole sum NaN and leave
    // all five bars at a share of zero.
    double sum = 0;
    for (double c : counts)
        sum += std::isfinite(c) ? c : 0;
    // Label k is paired with counts[k], so the order must match feed columns 2 to 6. The bar's
    // frame name is made from the label too, so a reworded label needs a matching frame.
    static const char* const LABELS[] = {"Eagles", "Birdies", "Par", "Bogeys", "Double Bogeys"};
    double y = page->imageHeight() + 25;
    for (int k = 0; k < 5; ++k) {
        auto line = std::make_shared<CourseHoleStatsSegment>();
        const QString label = QString::fromLatin1(LABELS[k]);
        line->setName(label);
        page->content()->addChild(line);
        line->setPosition(std::round((page->content()->width() - line->width()) / 2), y);
        line->setTitle(label);
        line->setSubTitle(shortest(counts[k]));
        line->setDocClass(shell->sharedShell());
        const auto& bar = line->scaleBar();
        if (bar->bg())
            bar->bg()->gotoAndStop(StringUtil::removeExtraWhitespace(label.toLower()));
        // The number is set before its width is read, so the bar starts 10 pixels to the right of
        // it however long it is.
        const auto& value = line->valueText();
        bar->setX(value->x() + value->width() + 10);
        bar->setWidth(0);
        // With nothing counted yet every bar shows its minimum, not a share of nothing.
        const double share = sum > 0 && std::isfinite(counts[k]) ? counts[k] / sum : 0;
        // Counts of 2, 30, 100, 60 and 8 add up to 200, so Par has a share of 0.5 and gets 110 of
        // the 220 pixels. The second argument rises from 0 for Eagles to 0.4 for Double Bogeys.
        line->updateWidth(BAR_SPAN * share, k * 0.1);
        y += line->height() + 10;
    }

    // addHoleInfo reads these four properties by the same names. A key renamed on one side alone
    // would give an empty text there, not an error.
    const auto& info = page->infoBtn();
    info->setProp(QStringLiteral("text"), row->text());
    info->setProp(QStringLiteral("description"), statsLine);
    info->setProp(QStringLiteral("mediaTitle"), row->title());
    info->setProp(VIDEO_URL, video);
    shell->trackPageView(QStringLiteral("Course/Holes/HoleStats/") + row->title());
    const double pageH = page->body()->y() + page->body()->height();
    info->setPosition(w - info->width() - _articlePadding, pageH - info->height() - _articlePadding);
    makeButton(*info, QStringLiteral("infoBtn"));
    info->addEventListener(rt::MouseEvent::CLICK, this, &CourseView::mouseHandler);
    _hideLoader();
}

void CourseView::addHoleInfo(const std::shared_ptr<rt::DisplayObject>& item) {
    MainSwf* shell = docClass();
    if (!shell || !shell->_contentLayer() || !item) {
        _hideLoader();
        return;
    }
    auto page = std::make_shared<CourseHoleStats>();
    page->infoBtn()->setVisible(false);
    _pushHolePage(page);

    // The item is the info button when the tap came through mouseHandler. A property it does not
    // have becomes an empty string.
    const QString title = item->prop(QStringLiteral("mediaTitle")).toString();
    page->setTitle(title);
    page->setSubTitle(item->prop(QStringLiteral("description")).toString());
    shell->trackPageView(QStringLiteral("Course/Holes/HoleInfo/") + title);
    _layoutPage(*page);
    _armVideoButton(*page, item->prop(VIDEO_URL).toString(), title);

    page->setDescription(item->prop(QStringLiteral("text")).toString());
    const auto& text = page->bodyText();
    text->setPosition(std::round((page->body()->width() - text->width()) / 2), 20);
    _placeContent(*page, page->body()->y() + 10);

    shell->_contentLayer()->addChild(page);
    _hideLoader();
}

void CourseView::removeArticle() {
    if (MainSwf* shell = docClass()) {
        if (const auto& c = shell->_contentLayer())
            c->setVisible(true);
        if (const auto& n = shell->_navLayer())
            n->setVisible(true);
    }
    // Just the newest page is popped, so closing the information page leaves the statistics page
    // in place. With an empty stack this call merely shows the two layers again and removes the
    // loader.
    if (!_articleArray.isEmpty()) {
        auto page = _articleArray.takeLast();
        // The loop runs over a copy of the children, because removeChild changes the live list.
        if (page->scrollerAdded())
            for (const auto& c : std::vector<rt::DisplayObjectPtr>(page->children()))
                if (auto s = std::dynamic_pointer_cast<Scroller>(c)) {
                    s->remove();
                    page->removeChild(s.get());
                    // The member may by now refer to another page's scroller, so it is let go only
                    // if it is the one just removed.
                    if (s == _articleScroller)
                        _articleScroller.reset();
                }
        page->videoButton()->removeListenersOf(this);
        page->infoBtn()->removeListenersOf(this);
        detach(page);
    }
    _hideLoader();
}

// ---- the organiser's page ----

void CourseView::addDravellpage() {
    MainSwf* shell = docClass();
    if (!shell || !shell->_contentLayer()) {
        _hideLoader();
        return;
    }
    const double W = shell->_screenWidth, H = shell->_screenHeight, T = shell->menuHeightTop;
    const auto& layer = shell->_contentLayer();
    _newHolder();

    std::shared_ptr<rt::MovieClip> page = Library::instance().create(QStringLiteral("course_dravell_page"));
    if (!page)
        page = std::make_shared<rt::MovieClip>();
    page->setName(QStringLiteral("course_dravell_page"));
    page->setPosition(5, T + 5);
    if (auto bg = page->getChildByName(QStringLiteral("bg"))) {
        bg->setPosition(0, 0);
        bg->setWidth(W - 10);
        bg->setHeight(H - (T + 10));
    }
    layer->addChild(page);
    _newArticle = page;

    struct Link {
        QString label, link, logo;
    };
    // Each label also becomes its row's name, which ends up in the tracking event, so rewording a
    // label changes what is reported.
    const QList<Link> links = {
        {QStringLiteral("The Dravell Ostrel App"), shell->ostrelapp_link, QStringLiteral("logo_ostrel")},
        {QStringLiteral("Visit the Dravell Website"),
         rt::Platform::current().settings().value(WEBSITE_SETTING, WEBSITE_DEFAULT), QStringLiteral("logo_dravell")},
        {QStringLiteral("Like us"), shell->facebook_link, QStringLiteral("logo_facebook")},
        {QStringLiteral("Follow us on Twitter"), shell->twitter_link, QStringLiteral("logo_twitter")},
    };
    auto sizeRow = [&](News_Segment& row) {
        row.bg()->setWidth(W - 30);
        row.bg()->setHeight(LINK_ROW_HEIGHT);
        // The logo stands where the thumbnail would; the empty container and its mask must not
        // widen the row.
        detach(row.mcMask());
        detach(row.imageContainer());
    };

    // With rows 65 high the links stand at 230, 305, 380 and 455, and the patrons' card follows at
    // 530.
    double y = LINKS_TOP;
    for (const Link& l : links) {
        auto row = std::make_shared<News_Segment>(10, int(y));
        page->addChild(row);
        row->setTitle(l.label);
        // The subtitle is the empty text; appending it would only add a blank line under the
        // label and pull it off the card's middle.
        row->descriptionText()->setAutoSize(rt::TextFieldAutoSize::LEFT);
        row->setLink(l.link);
        makeButton(*row, QStringLiteral("link"));
        row->setType(QStringLiteral("link"));
        row->setName(l.label);
        row->addEventListener(rt::MouseEvent::CLICK, this, &CourseView::mouseHandler);
        sizeRow(*row);

        const auto& bg = row->bg();
        const auto& arrow = row->arrow_mc();
        // Its right edge 7 pixels in from the card's.
        arrow->setPosition(bg->width() - 7 - arrow->width(), std::round((bg->height() - arrow->height()) / 2));

        auto logo = shell->createBitmapMovieClip(l.logo);
        ImageUtils::fitImageToFrame(*logo, LINK_ROW_HEIGHT - 10, LINK_ROW_HEIGHT - 10, ImageUtils::METHOD_FIT_SCALEUP);
        logo->setPosition(5, std::round((bg->height() - logo->height()) / 2));
        logo->setName(QStringLiteral("logo"));
        row->addChild(logo);

        const auto& text = row->descriptionText();
        text->setPosition(logo->x() + logo->width() + 5, std::round((bg->height() - text->height()) / 2));
        y += row->height() + 10;
    }

    auto patrons = std::make_shared<News_Segment>(10, int(y));
    patrons->setName(QStringLiteral("logos_patrons"));
    page->addChild(patrons);
    sizeRow(*patrons);
    // This card borrows the look of a link row but gets no listener, so the arrow that would
    // invite a tap is hidden.
    patrons->arrow_mc()->setVisible(false);
    auto strip = shell->createBitmapMovieClip(QStringLiteral("logos_patrons"));
    strip->setPosition(std::round((patrons->bg()->width() - strip->width()) / 2),
                       std::round((LINK_ROW_HEIGHT - strip->height()) / 2));
    patrons->addChild(strip);
    _hideLoader();
}

// ---- taps ----

void CourseView::mouseHandler(rt::MouseEvent& event) {
    // currentTarget is the object the listener was registered on, so a hit on one of its children
    // still yields the whole row or button.
    auto* target = dynamic_cast<rt::DisplayObject*>(event.currentTarget());
    if (!target)
        return;
    auto item = target->sharedDisplay();
    auto controller = ContentController::getInstance();
    _contentController = controller;
    const QString& kind = event.type();

    if (kind == rt::MouseEvent::MOUSE_DOWN) {
        if (_scroller_mc && _contentHolder)
            _scroller_mc->setOldY(_contentHolder->y());
        return;
    }
    // Within this view hole rows alone register for press and release, so no type check is needed.
    // A list that fits has no scroller, and there a release on a row opens its page; otherwise
    // checkClick must agree, or a drag would open one.
    if (kind == rt::MouseEvent::MOUSE_UP) {
        if (!_scroller_mc || _scroller_mc->checkClick())
            controller->addSubScreen(item, HOLE_STATS);
        return;
    }
    if (kind != rt::MouseEvent::CLICK)
        return;

    const QString type = typeOf(*target);
    if (type == u"infoBtn") {
        controller->addSubScreen(item, HOLE_INFO);
    } else if (type == u"videoBtn") {
        log(QStringLiteral("video: ") + URLUtils::withoutSecrets(target->prop(VIDEO_URL).toString()));
        controller->addVideo(item, QStringLiteral("kamp"));
    } else if (type == u"link") {
        MainSwf* shell = docClass();
        auto* row = dynamic_cast<News_Segment*>(target);
        if (!shell || !row)
            return;
        // Links come from the configuration: only a web address is opened, and only an opened
        // link is reported.
        if (!URLUtils::isWebAddress(row->link())) {
            log(QStringLiteral("[CourseView] link refused: ") + target->name());
            return;
        }
        shell->openLink(row->link());
        shell->trackEvent(QStringLiteral("Course/The Dravell/") + target->name());
    }
}

// ---- teardown ----

void CourseView::removeContent() {
    if (_scroller_mc) {
        _scroller_mc->remove();
        _scroller_mc.reset();
    }
    // While hole pages are stacked this scroller may belong to one of them, and removeArticle
    // takes it away with its page.
    if (_articleScroller && _articleArray.isEmpty()) {
        _articleScroller->remove();
        _articleScroller.reset();
    }
    // Link rows hang on _newArticle and hole rows on _contentHolder, and both kinds carry
    // listeners of this view, which the plain removal from the layer below would leave registered.
    // The two members stay set, so a second call finds them empty.
    if (_newArticle)
        clearChildren(*_newArticle, this);
    if (_contentHolder)
        clearChildren(*_contentHolder, this);
    if (MainSwf* shell = docClass())
        if (const auto& layer = shell->_contentLayer())
            for (int i = layer->numChildren() - 1; i >= 0; --i)
                layer->removeChildAt(i);
}

void CourseView::_hideLoader() {
    // Without a current context the loader is not asked for at all, so the call does nothing.
    if (AppContext::currentOrNull())
        SpinningLoader::getInstance()->removeLoader();
}

} // namespace fenmark
