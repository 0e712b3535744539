/*
 * Checks a news row on a virtual platform with a fake network: its art, the styled text block and
 * the thumbnail. Setters for title, subtitle and date write into one shared text field, where a
 * title starts the block afresh and the other two append a line, so the order of calls decides
 * what is shown. The thumbnail takes a separate path, from a canned network reply through decoding
 * and scaling to a mask that trims the overflow. Requests seen by the fake network show when a row
 * must not load.
 */
#include "app/components/News_Segment.h"

#include "platform/Platform.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/net/FakeNetwork.h"
#include "platform/text/TextField.h"
#include "toolkit/components/image/ImageContainer.h"
#include "toolkit/control/AppContext.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>


using namespace fenmark;

namespace {

// Encodes a real, opaque PNG in memory, so the image goes through the same decoding as a
// downloaded one. The buffer has to be open for writing before save can use it.
QByteArray pngBytes(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(0xFF2F7A4E);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

class News_SegmentTest : public ::testing::Test {
protected:
    rt::Platform p{rt::Scheduler::Virtual};
    AppContext ctx{p};
    std::shared_ptr<rt::FakeNetwork> net = std::make_shared<rt::FakeNetwork>();
    std::shared_ptr<News_Segment> row;

    void SetUp() override {
        // The fake network is in place before the row exists, so no request can go elsewhere. The
        // test keeps its own pointer to set replies and count requests.
        p.setNetwork(net);
        row = std::make_shared<News_Segment>(5, 40);
        p.stage().addChild(row);
    }
    void advance(qint64 ms) { p.scheduler().advance(ms); }
    rt::TextField& text() { return *row->descriptionText(); }
    // Size and colour of the character that starts the given text in the block.
    std::pair<double, quint32> styleOf(const QString& part) {
        const int at = text().text().indexOf(part);
        // A failed expectation does not stop the helper, so a missing text is reported here and
        // the caller's comparison still runs.
        EXPECT_GE(at, 0) << part.toStdString();
        auto f = text().getTextFormat(at, at + 1);
        // The fallbacks are values no style uses, so a character without a size or colour fails
        // the comparison instead of matching by chance.
        return {f.size.value_or(-1), f.color.value_or(0xFFFFFFFF)};
    }
};

TEST_F(News_SegmentTest, RowIsTheArtWithAWorkingImageContainerInItsPlace) {
    EXPECT_EQ(row->x(), 5);
    EXPECT_EQ(row->y(), 40);
    for (const char* name : {"bg", "imageContainer", "mcMask", "descriptionText", "arrow_mc"})
        EXPECT_NE(row->getChildByName(QString::fromLatin1(name)), nullptr) << name;
    ASSERT_NE(row->imageContainer(), nullptr);
    EXPECT_EQ(row->getChildByName("imageContainer"), row->imageContainer());
    EXPECT_EQ(row->numChildren(), 5); // the art's mark was replaced, not joined
    // The container must sit above the background, or the picture would be painted over.
    EXPECT_LT(row->getChildIndex(row->bg().get()), row->getChildIndex(row->imageContainer().get()));
    EXPECT_EQ(row->imageContainer()->fitMethod(), "FILL");
    EXPECT_DOUBLE_EQ(row->imageContainer()->fadeTime(), 0.2);
    ASSERT_NE(row->mcMask(), nullptr);
    ASSERT_NE(row->arrow_mc(), nullptr);
}

TEST_F(News_SegmentTest, TitleReplacesAndLaterTextsAppendLinesInTheirOwnStyles) {
    row->setTitle("First story");
    row->setTitle("Leaders tee off");
    EXPECT_EQ(text().autoSize(), rt::TextFieldAutoSize::LEFT);
    row->setSubTitle("Round one");
    // A second subtitle adds a line and does not replace the first, yet the getter returns only
    // the latest one.
    row->setSubTitle("Round two");
    row->setPubDate("10 Jul 2011 14:05 BST");
    EXPECT_EQ(text().text(), "Leaders tee off\nRound one\nRound two\n10 Jul 2011 14:05 BST");
    EXPECT_EQ(row->title(), "Leaders tee off");
    EXPECT_EQ(row->subTitle(), "Round two");

    // Styles are read after the last append, which shows that adding a line leaves the earlier
    // lines' formats alone.
    EXPECT_EQ(styleOf("Leaders"), std::make_pair(22.0, 0x001C4Bu));
    EXPECT_EQ(styleOf("Round one"), std::make_pair(18.0, 0x333333u));
    EXPECT_EQ(styleOf("Round two"), std::make_pair(18.0, 0x333333u));
    EXPECT_EQ(styleOf("10 Jul"), std::make_pair(18.0, 0x999999u));

    // A new title starts the block again.
    row->setTitle("Play suspended");
    EXPECT_EQ(text().text(), "Play suspended");
}

TEST_F(News_SegmentTest, FeedTextIsShownAsWrittenNeverAsMarkup) {
    // The closing tags would end the row's own formatting and the font tag would enlarge what
    // follows if the text were read as markup.
    row->setTitle("Fish & Chips <b>Open</b> </font></p><font size=\"90\">");
    row->setPubDate("<br>x &amp; y");
    // The entity also stays as typed: "&amp;" is five visible characters here, not an ampersand.
    EXPECT_EQ(text().text(), "Fish & Chips <b>Open</b> </font></p><font size=\"90\">\n<br>x &amp; y");
    EXPECT_EQ(text().getTextFormat().bold, false);
    EXPECT_EQ(styleOf("Open"), std::make_pair(22.0, 0x001C4Bu));
    EXPECT_EQ(styleOf("<br>"), std::make_pair(18.0, 0x999999u));
}

TEST_F(News_SegmentTest, WithoutAThumbnailNothingLoads) {
    row->setTitle("Bulletin");
    row->setPubDate("Today");
    advance(1000);
    EXPECT_TRUE(net->requests().empty());
    EXPECT_EQ(row->imageContainer()->image(), nullptr);
    EXPECT_FALSE(row->imageContainer()->loading());
    // The mask is attached only along with a thumbnail, so a row without one has an unmasked
    // container.
    EXPECT_EQ(row->imageContainer()->mask(), nullptr);
}

TEST_F(News_SegmentTest, WidePictureFillsTheSquareAndTheMaskCutsItsSides) {
    const QString url = QStringLiteral("http://img.test/wide.png");
    net->setBody(url, pngBytes(200, 100));
    // Moves the container away from its place in the art, so the mask has to follow it to (12, 9)
    // to pass the checks below.
    row->imageContainer()->setPosition(12, 9);
    row->setImageHeight(66);
    row->setMediaThumb(url);
    EXPECT_EQ(row->mediaThumb(), url);
    // Covers the load and the 0.2 s fade.
    advance(1000);

    EXPECT_EQ(net->requestCount(url), 1);
    auto ic = row->imageContainer();
    EXPECT_EQ(ic->frameWidth(), 66);
    EXPECT_EQ(ic->frameHeight(), 66);
    ASSERT_NE(ic->image(), nullptr);
    // To fill 66 x 66, the 200 x 100 picture takes the larger of the scales 0.33 and 0.66 and
    // becomes 132 x 66. Centring it puts x at (66 - 132) / 2 = -33.
    EXPECT_DOUBLE_EQ(ic->image()->width(), 132);
    EXPECT_DOUBLE_EQ(ic->image()->height(), 66);
    EXPECT_DOUBLE_EQ(ic->image()->x(), -33);
    EXPECT_DOUBLE_EQ(ic->image()->y(), 0);
    EXPECT_DOUBLE_EQ(ic->image()->alpha(), 1); // faded in

    EXPECT_EQ(ic->mask(), row->mcMask());
    // Mask and picture are both measured in the row's coordinates, so their edges can be compared
    // directly.
    const QRectF cut = row->mcMask()->getBounds(row.get());
    EXPECT_DOUBLE_EQ(cut.x(), 12);
    EXPECT_DOUBLE_EQ(cut.y(), 9);
    EXPECT_DOUBLE_EQ(cut.width(), 66);
    EXPECT_DOUBLE_EQ(cut.height(), 66);
    // What shows of the picture is the square: it overflows the mask on both sides only.
    const QRectF picture = ic->image()->getBounds(row.get());
    EXPECT_LT(picture.left(), cut.left());
    EXPECT_GT(picture.right(), cut.right());
    EXPECT_DOUBLE_EQ(picture.top(), cut.top());
    EXPECT_DOUBLE_EQ(picture.bottom(), cut.bottom());
}

// Only title, subTitle, pubDate and mediaThumb draw; the picture name of a hole row is no URL.
TEST_F(News_SegmentTest, CallerFieldsNeitherDrawNorLoad) {
    row->setDescription("412 yards, par 4");
    row->setText("A long hole");
    // Stored for the caller and readable again, but it must not start a request as mediaThumb
    // does.
    row->setMediaURL("http://img.test/hole_04.png");
    row->setLink("http://news.test/42");
    row->setArraySegment({QVariant(QStringList{"eagles", "2"})});
    advance(1000);
    EXPECT_EQ(text().text(), "");
    EXPECT_TRUE(net->requests().empty());
    EXPECT_EQ(row->mediaURL(), "http://img.test/hole_04.png");
}

} // namespace
