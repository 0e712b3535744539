/*
 * Builds the video list, the live video page and the live audio page on the shell's content layer,
 * and handles the taps on them. The list groups its rows by date and scrolls when too tall. The
 * two live pages ask the shell for the stage of the event: before the start they show a countdown
 * fitted into the free room, later they show panels whose text and buttons follow the broadcast
 * status. Everything that can be tapped carries a type property, and one mouse handler chooses the
 * action from it. removeContent() has to take off the listeners and the clock before the holder is
 * let go.
 */
#include "app/views/VideoView.h"
#include "app/clock/DigitalClockView.h"
#include "app/components/DefaultContent.h"
#include "app/components/video/LiveVideoScreen.h"
#include "app/components/video/VideoLiveScreen.h"
#include "app/components/video/VideoSegment.h"
#include "app/navigation/TabController.h"
#include "app/screen/ContentController.h"
#include "app/shell/MainSwf.h"
#include "platform/Platform.h"
#include "platform/events/Event.h"
#include "platform/log/DebugLog.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"
#include "toolkit/components/image/ImageContainer.h"
#include "toolkit/components/loaders/SpinningLoader.h"
#include "toolkit/components/scroller/Scroller.h"
#include "toolkit/control/AppContext.h"
#include "toolkit/utils/date/DateTimeFormat.h"

#include <algorithm>
#include <stdexcept>

namespace fenmark::views {

namespace {

// The property that makeButton() writes and mouseHandler() reads.
const QString TYPE = QStringLiteral("type");
// Compared with the status text from the shell, so it must match that letter for letter.
const QString ON_AIR = QStringLiteral("ON AIR");
const QString VIDEOS = QStringLiteral("videos");
constexpr double ROW_HEIGHT = 115;
constexpr double GROUP_GAP = 40; // eight margins
constexpr double FIRST_ROW_Y = 20;
constexpr double MAX_CLOCK_SCALE = 1.5;
constexpr double CLOCK_GAP = 12; // between the countdown and the page art around it

// The texts of a live panel by broadcast status: `name` heads the off-air texts.
QString liveText(const QString& name, const QString& onAirHeading, const QString& onAirLine, const QString& status,
                 const QString& startDate) {
    // The opening for each status but ON AIR. The texts are markup and the start date goes in as
    // it is, so the caller has to escape it, as _startDateText() does.
    const QString off = QStringLiteral("<p><b>") + name + QStringLiteral(" is Off Air</b>");
    const QString para = QStringLiteral("<p><br>");
    if (status == u"PRE")
        return off + para + QStringLiteral("The Tournament Starts ") + startDate;
    if (status == u"POST")
        return off + para + QStringLiteral("The Tournament Has Finished");
    if (status == ON_AIR)
        return QStringLiteral("<p><b>") + onAirHeading + QStringLiteral("</b>") + para + onAirLine;
    if (status == u"OFF AIR START")
        return off + QStringLiteral("<br><br>Coverage Will Start Shortly");
    if (status == u"OFF AIR END")
        return off + para + QStringLiteral("Coverage Has Finished For The Day");
    // A status not listed above ends here, so the panel is never left blank.
    return off + para + QStringLiteral("Please try again later");
}

void makeButton(rt::DisplayObject& o, const QString& type) {
    // Sets only the mark and the look; the listener is added by the caller. With the children's
    // mouse input off, a press on a part counts for the whole button.
    o.setProp(TYPE, type);
    if (auto* c = dynamic_cast<rt::DisplayObjectContainer*>(&o))
        c->setMouseChildren(false);
    if (auto* s = dynamic_cast<rt::Sprite*>(&o)) {
        s->setButtonMode(true);
        s->setUseHandCursor(true);
    }
}

// Drops what the view registered anywhere in a branch.
void dropListeners(rt::DisplayObject& o, const rt::Object* owner) {
    // Listeners that other objects registered stay. The walk goes through all levels because the
    // live pages put theirs on clips deep inside the page.
    o.removeListenersOf(owner);
    if (auto* c = dynamic_cast<rt::DisplayObjectContainer*>(&o))
        for (const auto& child : c->children())
            dropListeners(*child, owner);
}

} // namespace

VideoView::VideoView(SingletonKey) {}
VideoView::VideoView() { throw std::logic_error("[VideoView] Singleton. Use getInstance()"); }
VideoView::~VideoView() {
    // Needed when the view goes without removeContent() having run, since the display list may
    // still hold the clock.
    if (newClock)
        newClock->removeTool();
}

std::shared_ptr<VideoView> VideoView::getInstance() {
    return AppContext::current().single<VideoView>([] { return std::make_shared<VideoView>(SingletonKey{}); });
}

void VideoView::changeContentLive(const QString& label) {
    // Switches page by way of the sub-tab with this label, so the tab bar is told of it too. Both
    // the countdown's end and the Videos button come through here.
    auto tabs = navigation::TabController::getInstance();
    const auto items = tabs->_subTabArray; // iconHandler may rebuild the list it is handed
    tabs->iconHandler(label, items);
}

// The content layer must exist; the add methods check for it before they call. The place is set
// later, when the height of the content is known.
std::shared_ptr<rt::Sprite> VideoView::_newHolder(MainSwf& shell) {
    _contentHolder = std::make_shared<rt::Sprite>();
    _contentHolder->setName(QStringLiteral("contentHolder"));
    _contentHolder->setY(0);
    shell._contentLayer()->addChild(_contentHolder);
    return _contentHolder;
}

QString VideoView::_startDateText(const MainSwf& shell) {
    // An unreadable start date is left out rather than shown as some other day.
    if (!shell.tournamentStartDate.isValid())
        return QString();
    return rt::html::escape(DateTimeFormat::formatDate(shell.tournamentStartDate, QStringLiteral("dddd dp mmmm")));
}

// ---- Videos ----

void VideoView::addVideos(const FeedRows& given) {
    MainSwf* shell = docClass();
    if (!shell || !shell->_contentLayer()) {
        _hideLoader();
        return;
    }
    const double W = shell->_screenWidth, H = shell->_screenHeight, T = shell->menuHeightTop;

    // A copy in feed order: the list handed over is the reader's cache and stays as it is.
    FeedRows remaining(given.crbegin(), given.crend());
    auto holder = _newHolder(*shell);
    // With no videos the default panel fills the holder in place of a list. It is a shared
    // instance, so it gets the shell only if it has none yet.
    if (remaining.isEmpty()) {
        auto panel = DefaultContent::getInstance();
        if (!panel->docClass())
            panel->setDocClass(shell->sharedShell());
        panel->setContent(VIDEOS, W, H - T, holder);
        holder->setY(T + _itemSpacing);
        _hideLoader();
        return;
    }

    double y = FIRST_ROW_Y;
    // Each pass takes the date of the first row left and pulls out every row with that date,
    // neighbours or not: dates A, B, A give a group of two for A and then one for B. The first row
    // always matches itself, so the list shrinks each time and the loop ends.
    while (!remaining.isEmpty()) {
        const QString date = remaining.front().value(2).toString();
        FeedRows group;
        for (auto it = remaining.begin(); it != remaining.end();) {
            if (it->value(2).toString() == date) {
                group.append(*it);
                // erase() returns the place of the next row, so the iterator is moved on by hand
                // only in the other branch.
                it = remaining.erase(it);
            } else {
                ++it;
            }
        }
        const qsizetype n = group.size();
        for (qsizetype i = 0; i < n; ++i) {
            const FeedRow& row = group[i];
            // The frame joins a group into one box: a lone row is "single", two are "top" and
            // "bottom", and three have a "middle" between them.
            const QString frame = n == 1        ? QStringLiteral("single")
                                  : i == 0      ? QStringLiteral("top")
                                  : i == n - 1  ? QStringLiteral("bottom")
                                                : QStringLiteral("middle");
            auto seg = std::make_shared<VideoSegment>();
            seg->setPosition(2 * _leftMargin, y);
            seg->setDocClass(shell->sharedShell());
            const auto& bg = seg->bg();
            // Only the first row of a group keeps the date, placed above its box in the gap
            // between groups. Its height is read after the text is set, or the heading would be
            // misplaced.
            if (i == 0) {
                seg->setPubDate(date);
                seg->dateText()->setPosition(0, bg->y() - seg->dateText()->height());
            } else {
                seg->removeChild(seg->dateText().get());
                seg->removeChild(seg->btnBlocker().get());
            }
            bg->gotoAndStop(frame);
            bg->setWidth(W - 20);
            bg->setHeight(ROW_HEIGHT);

            // The thumbnail is a square as high as the row less the padding on both sides.
            const int side = int(ROW_HEIGHT) - 2 * _imagePadding;
            seg->setImageHeight(side);
            seg->imageContainer()->setPosition(_imagePadding, (ROW_HEIGHT - side) / 2);

            const auto& text = seg->descriptionText();
            const auto& play = seg->playButton();
            const double textX = _imagePadding + side + 2 * _leftMargin;
            text->setWordWrap(true);
            // The text gets the room between the thumbnail and the play button, and at least 40 on
            // a narrow screen. The width is set before the titles so that the height used for
            // centring is that of the wrapped text.
            text->setWidth(std::max(40.0, bg->width() - textX - play->width() - 4 * _leftMargin));
            seg->setTitle(row.value(3).toString());
            seg->setSubTitle(row.value(4).toString());
            // A text 75 high sits at 20 in the row of 115; one taller than the row starts at its
            // top edge.
            text->setPosition(textX, std::max(0.0, (ROW_HEIGHT - text->height()) / 2));
            play->setPosition(bg->x() + bg->width() - play->width() - 2 * _leftMargin,
                              (ROW_HEIGHT - play->height()) / 2);

            // Columns: 0 video id, 1 stream address, 2 date, 3 title, 4 subtitle, 5 thumbnail. An
            // id that isn't a number becomes 0.
            seg->setMediaThumb(row.value(5).toString());
            seg->setVideoID(row.value(0).toInt());
            seg->setVideoStreamUrl(row.value(1).toString());

            makeButton(*seg, QStringLiteral("videoBtn"));
            seg->setType(QStringLiteral("videoBtn"));
            // Press and release are watched separately, because the list scrolls and a drag must
            // not start a video.
            seg->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &VideoView::mouseHandler);
            seg->addEventListener(rt::MouseEvent::MOUSE_UP, this, &VideoView::mouseHandler);
            // Rows of a group touch, and only groups are spaced. A first group of two stands at 20
            // and 135 and ends at 250, so the next one begins at 290.
            y += ROW_HEIGHT;
            holder->addChild(seg);
        }
        y += GROUP_GAP;
    }

    const double top = T + _itemSpacing;
    // All rows must be in the holder before this test. A list that ends exactly at the foot of the
    // screen still goes without a scroller.
    if (top + holder->height() > H) {
        _scroller_mc = std::make_shared<Scroller>(holder, W, H - top);
        _scroller_mc->setName(QStringLiteral("_scroller_mc"));
        _scroller_mc->setPosition(0, top);
        shell->_contentLayer()->addChild(_scroller_mc);
    } else {
        holder->setY(top);
    }
    _hideLoader();
}

// ---- Live Video and Live Audio ----

void VideoView::_addCountdown(bool showBars, const QString& label, double yOffset, double slotTop,
                              double slotBottom) {
    // Needs the holder from _newHolder(), because the clock goes into it. The slot is the free
    // height on the page, measured in the holder's coordinates.
    MainSwf* shell = docClass();
    if (!shell || !_contentHolder)
        return;
    // The callback holds the view weakly, because the view holds the clock and the two would
    // otherwise keep each other alive.
    std::weak_ptr<VideoView> self = std::static_pointer_cast<VideoView>(weak_from_this().lock());
    newClock = std::make_shared<DigitalClockView>(
        showBars,
        [self](const QVariantList& args) {
            if (auto s = self.lock())
                s->changeContentLive(args.value(0).toString());
        },
        QVariantList{label});
    _contentHolder->addChild(newClock);
    newClock->setDocClass(shell->sharedShell());
    newClockAdded = true;
    const double W = shell->_screenWidth, H = shell->_screenHeight, T = shell->menuHeightTop;
    // Enlarged for legibility, but never past the screen's edges, nor taller than the room the
    // page's art leaves it.
    const double natural = newClock->width(), naturalHeight = newClock->height();
    // The tightest limit wins. A clock 248 wide with 310 of room could grow to 1.25; if it is 80
    // high and the slot is 90, the scale drops to 1.125. A width of zero skips the division and
    // gives 1.
    double scale = natural > 0 ? std::min(MAX_CLOCK_SCALE, (W - 2 * _leftMargin) / natural) : 1.0;
    // A slot without height sets no limit, since it would give a zero or negative scale.
    if (naturalHeight > 0 && slotBottom > slotTop)
        scale = std::min(scale, (slotBottom - slotTop) / naturalHeight);
    newClock->setScaleX(scale);
    newClock->setScaleY(scale);
    newClock->setX((W - newClock->width()) / 2);
    // Centred below the menu as the page has it, but kept within that room: on a short screen the
    // centre would put it over the page's art.
    const double y = (H - T - newClock->height()) / 2 + yOffset;
    // The upper limit is never let below the lower one, as std::clamp requires. For a slot from
    // 400 to 380 both limits become 400 and the clock starts there.
    newClock->setY(std::clamp(y, slotTop, std::max(slotTop, slotBottom - newClock->height())));
    newClock->startTimer();
}

// Shows two panels with a status each, or the countdown before the start.
void VideoView::addLiveVideo() {
    MainSwf* shell = docClass();
    if (!shell || !shell->_contentLayer()) {
        _hideLoader();
        return;
    }
    const double W = shell->_screenWidth;
    auto holder = _newHolder(*shell);
    auto page = std::make_shared<LiveVideoScreen>();
    page->setX((W - page->width()) / 2);
    page->setY(shell->menuHeightTop + 60);
    holder->addChild(page);

    const QString status = shell->returnChampionshipStatus(shell->tournamentStartDate, shell->videoEndDate);
    // After the event the panels stay up, and the status text of each says what has become of the
    // broadcast.
    if (status == u"during" || status == u"post") {
        newClockAdded = false;
        const QString date = _startDateText(*shell);
        // One table drives both panels: the clip, its texts and stream, and the setter that writes
        // its text. The clip is a reference into the page, so the table must not outlive it.
        struct Panel {
            rt::MovieClip& clip;
            QString kind, name, heading, line, stream, title;
            void (LiveVideoScreen::*setText)(const QString&);
        };
        const Panel panels[] = {
            {*page->live_video(), QStringLiteral("video"), QStringLiteral("Live Hole Coverage"),
             QStringLiteral("Live Hole Coverage From Kelderwick"), QStringLiteral("Holes 14,15,16"),
             shell->live_videostream, QStringLiteral("Live Hole Coverage"), &LiveVideoScreen::setLiveVideoText},
            {*page->live_ropes(), QStringLiteral("ropes"), QStringLiteral("@The Fenmark - LIVE"),
             QStringLiteral("@The Fenmark - LIVE From Kelderwick"),
             QStringLiteral("Go behind the scenes of The Fenmark"), shell->live_ropes_stream,
             QStringLiteral("@The Fenmark - LIVE"), &LiveVideoScreen::setLiveRopesText},
        };
        for (const Panel& p : panels) {
            const QString st = shell->checkVideoStatusLive(p.kind);
            const bool onAir = st == ON_AIR;
            // Only a panel on air becomes a button, so a tap on the other does nothing.
            if (onAir) {
                makeButton(p.clip, QStringLiteral("livevideo"));
                p.clip.setProp(QStringLiteral("videoStreamUrl"), p.stream);
                // The stream and the title travel as properties of the clip, because
                // mouseHandler() passes on only the tapped object.
                p.clip.setProp(QStringLiteral("title"), p.title);
                p.clip.addEventListener(rt::MouseEvent::CLICK, this, &VideoView::mouseHandler);
            }
            ((*page).*(p.setText))(liveText(p.name, p.heading, p.line, st, date));
            page->updatePlayButtonVisible(p.clip, onAir);
        }
    } else {
        // The room under the art shown before the start, down to the foot of the screen.
        double artBottom = page->y();
        // The bounds are in the page's own coordinates, so its y is added: a page at 110 whose art
        // ends at 200 gives 310, and the slot starts at 322. Without that art the slot starts just
        // under the page's top.
        if (auto art = page->getChildByName(QStringLiteral("pre_tournament")))
            artBottom = page->y() + art->getBounds(page.get()).bottom();
        // The offset moves the clock 140 below the centre, towards the room under the art; the
        // slot still has the last word.
        _addCountdown(false, QStringLiteral("Live Video"), 140, artBottom + CLOCK_GAP,
                      shell->_screenHeight - _leftMargin);
    }
    _hideLoader();
}

// The page is put together from named children, and each is checked because the lookup may find
// none.
void VideoView::addLiveAudio() {
    MainSwf* shell = docClass();
    if (!shell || !shell->_contentLayer()) {
        _hideLoader();
        return;
    }
    const double W = shell->_screenWidth;
    auto holder = _newHolder(*shell);
    auto page = std::make_shared<VideoLiveScreen>();
    page->setPosition(0, shell->menuHeightTop + _itemSpacing);
    const auto& image = page->image();
    auto area = image->child<rt::Sprite>(QStringLiteral("liveVideoBtn"));
    auto panel = image->child<rt::MovieClip>(QStringLiteral("bgImage"));

    const QString status = shell->returnChampionshipStatus(shell->tournamentStartDate, shell->audioEndDate);
    if (status == u"during" || status == u"post") {
        newClockAdded = false;
        const QString st = shell->returnLive(QStringLiteral("audio"));
        const bool onAir = st == ON_AIR;
        if (area) {
            area->setProp(TYPE, QStringLiteral("liveAudio"));
            // Off air the area keeps its type but gets no listener, so it can't start the radio.
            if (onAir) {
                makeButton(*area, QStringLiteral("liveAudio"));
                area->addEventListener(rt::MouseEvent::CLICK, this, &VideoView::mouseHandler);
            }
        }
        if (panel) {
            if (auto backdrop = panel->child<rt::MovieClip>(QStringLiteral("bgImage")))
                backdrop->gotoAndStop(QStringLiteral("audio"));
            if (auto text = panel->child<rt::TextField>(QStringLiteral("watchText"))) {
                text->setAutoSize(rt::TextFieldAutoSize::LEFT);
                text->setHtmlText(liveText(QStringLiteral("Live Audio"), QStringLiteral("Listen to Live Audio Now"),
                                           QStringLiteral("Live From Kelderwick"), st, _startDateText(*shell)));
            }
            if (auto play = panel->getChildByName(QStringLiteral("playBtn")))
                play->setVisible(onAir);
        }
    } else {
        // The radio's button area and panel go before the start, which frees the room the
        // countdown is fitted into.
        if (area)
            image->removeChild(area.get());
        if (panel)
            image->removeChild(panel.get());
        // The room the radio's panel leaves: between the banner and the Videos button.
        const double top = page->y() + image->y();
        auto header = image->getChildByName(QStringLiteral("header"));
        auto vod = image->getChildByName(QStringLiteral("videoClipBtn"));
        // With the image at 70, a banner ending at 60 and a Videos button at 300, the slot runs
        // from 142 to 358. If either is missing, the page top or the foot of the screen takes its
        // place.
        const double slotTop = header ? top + header->getBounds(image.get()).bottom() + CLOCK_GAP : top;
        const double slotBottom = vod ? top + vod->y() - CLOCK_GAP : shell->_screenHeight - _leftMargin;
        _addCountdown(true, QStringLiteral("Live Audio"), 0, slotTop, slotBottom);
    }

    // Outside the branches, as the Videos button works before, during and after the event.
    if (auto vod = image->getChildByName(QStringLiteral("videoClipBtn"))) {
        makeButton(*vod, QStringLiteral("vod"));
        vod->addEventListener(rt::MouseEvent::CLICK, this, &VideoView::mouseHandler);
    }
    holder->addChild(page);
    const auto header = image->getChildByName(QStringLiteral("header"));
    // Centred by the banner when there is one, as other parts may make the image wider than what
    // should look centred. The banner's width is in the image's coordinates, hence the scale: 300
    // at scale 1 on a width of 320 gives 10.
    const double headerWidth = header ? header->width() : image->width();
    image->setX((W - headerWidth * image->scaleX()) / 2);
    _hideLoader();
}

// ---- taps ----

void VideoView::mouseHandler(rt::MouseEvent& event) {
    // The object the listener sits on counts here, not the part that was hit, because only the
    // former carries the type and the stream.
    auto* target = dynamic_cast<rt::DisplayObject*>(event.currentTarget());
    if (!target)
        return;
    auto item = target->sharedDisplay();
    const QString type = target->prop(TYPE).toString();
    auto controller = ContentController::getInstance();

    if (type == u"videoBtn") {
        if (event.type() == rt::MouseEvent::MOUSE_DOWN) {
            // The press only notes where the list stands; without a scroller there is nothing to
            // compare at the release.
            if (_scroller_mc && _scroller_mc->content())
                _scroller_mc->setOldY(_scroller_mc->content()->y());
            return;
        }
        if (event.type() != rt::MouseEvent::MOUSE_UP)
            return;
        if (_scroller_mc && !_scroller_mc->checkClick())
            return; // the list was dragged
        controller->addVideo(item, QStringLiteral("kamp"));
        return;
    }
    // The types below are registered for a full click, as their pages don't scroll.
    if (event.type() != rt::MouseEvent::CLICK)
        return;
    if (type == u"vod") {
        changeContentLive(QStringLiteral("Videos"));
    } else if (type == u"livevideo") {
        controller->addVideo(item, QStringLiteral("ams"));
    } else if (type == u"liveAudio") {
        controller->playRadio(true);
    }
}

// ---- clearing ----

void VideoView::removeArticle() {
    // Undoes what playing a video may have changed: the list takes taps again and the content and
    // navigation layers are shown. It rebuilds nothing.
    if (_contentHolder)
        _contentHolder->setMouseChildren(true);
    if (MainSwf* shell = docClass()) {
        if (const auto& c = shell->_contentLayer())
            c->setVisible(true);
        if (const auto& n = shell->_navLayer())
            n->setVisible(true);
    }
    _hideLoader();
}

void VideoView::removeContent() {
    if (_scroller_mc) {
        // The scroller holds the list, so it is shut down before the rows are taken out.
        _scroller_mc->remove();
        _scroller_mc.reset();
    }
    // The clock is told first and released after; releasing alone would not be enough while the
    // holder still has it as a child.
    if (newClockAdded && newClock) {
        newClock->removeTool();
        newClockAdded = false;
    }
    newClock.reset();
    if (_contentHolder) {
        while (_contentHolder->numChildren() > 0) {
            auto last = _contentHolder->getChildAt(_contentHolder->numChildren() - 1);
            // Takes the listeners off the whole branch before it leaves the holder, since the
            // buttons may be several levels down.
            dropListeners(*last, this);
            _contentHolder->removeChild(last.get());
        }
    }
    // Empties the layer completely, so the holder and any scroller still on it go too. The view's
    // own pointer to the holder is dropped last.
    if (MainSwf* shell = docClass())
        if (const auto& layer = shell->_contentLayer())
            while (layer->numChildren() > 0)
                layer->removeChildAt(layer->numChildren() - 1);
    _contentHolder.reset();
}

void VideoView::_hideLoader() {
    // The check for a context comes first because this can also run while the app is closing.
    if (AppContext::currentOrNull())
        SpinningLoader::getInstance()->removeLoader();
}

} // namespace fenmark::views
