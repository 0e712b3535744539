/*
 * Loads XML through fixture replies on the virtual clock and checks which event closes each load
 * and what it carries. The first test runs one loader per reply and keeps a copy of the latest
 * event for inspection. The second puts XML records in the asset queue to show that a bad document
 * is reported and the next one still loads. The last checks the event's text form without any
 * loading.
 */
#include "toolkit/loader/LoaderTestSupport.h"

#include "platform/log/DebugLog.h"
#include "toolkit/components/loaders/MultiAssetsPreloader.h"
#include "toolkit/components/loaders/XmlPreloader.h"
#include "toolkit/events/loader/MultiAssestsLoaderEvent.h"
#include "toolkit/events/loader/XmlLoaderEvent.h"

using namespace fenmark;
using fenmark::testing::LoaderFixture;

namespace {

const QString URL = QStringLiteral("http://feeds.test/list.xml");

class XmlPreloaderTest : public LoaderFixture {};

TEST_F(XmlPreloaderTest, RepliesEndAsDocumentOrNamedError) {
    struct Case {
        const char* name;
        QByteArray body;
        int status;
        QString last;     // the final event type
        QString error;    // its error text, when an error
        QString rootName; // the document's root, when a document
    };
    // Empty and blank bodies differ: an empty one fails like a server error, while white space
    // parses to a document without a root. Malformed text has an error message of its own.
    const std::vector<Case> cases = {
        {"document", "<players><p id='1'/></players>", 200, XmlLoaderEvent::END, {}, "players"},
        {"white space only", "  \n ", 200, XmlLoaderEvent::END, {}, {}},
        {"malformed", "<players><p></players>", 200, XmlLoaderEvent::ERROR, "XML is badly formed.", {}},
        {"empty", "", 200, XmlLoaderEvent::ERROR, "Loadind xml has failed.", {}},
        {"server error", "oops", 500, XmlLoaderEvent::ERROR, "Loadind xml has failed.", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the reply of the previous case, since all cases share one URL.
        net->setBody(URL, c.body, c.status, 5);
        XmlPreloader loader;
        QStringList types;
        // Holds a copy, because the event passed to the listener is not ours to keep after the
        // dispatch.
        std::shared_ptr<XmlLoaderEvent> last;
        for (const auto& t : {XmlLoaderEvent::START, XmlLoaderEvent::DATA, XmlLoaderEvent::END, XmlLoaderEvent::ERROR})
            loader.addEventListener(t, [&](rt::Event& e) {
                types << e.type();
                last = std::make_shared<XmlLoaderEvent>(static_cast<XmlLoaderEvent&>(e));
            });
        auto data = std::make_shared<XmlLoaderData>(URL);
        loader.load(data);
        // START is sent inside load() itself; the rest needs the clock to move past the 5 ms
        // delay.
        EXPECT_EQ(types, QStringList{XmlLoaderEvent::START});
        advance(50);
        ASSERT_TRUE(last);
        EXPECT_EQ(last->type(), c.last);
        // Compares pointers: the event hands back the very record given to load().
        EXPECT_EQ(last->loaderData, data);
        // For cases that end well the expected text is empty, so this also checks that no error is
        // set.
        EXPECT_EQ(last->error, c.error);
        if (c.last == XmlLoaderEvent::END) {
            EXPECT_TRUE(types.contains(XmlLoaderEvent::DATA));
            ASSERT_TRUE(last->result);
            // Checks both directions: a root where one is named, a null root for white space.
            EXPECT_EQ(last->result->root().isNull(), c.rootName.isEmpty());
            if (!c.rootName.isEmpty()) {
                EXPECT_EQ(last->result->root().name(), c.rootName);
            }
        }
    }
    EXPECT_TRUE(p.log().contains(URL));
}

TEST_F(XmlPreloaderTest, FailedXmlItemDoesNotStallTheQueue) {
    const QString good = QStringLiteral("http://feeds.test/good.xml");
    // An unclosed tag, so the transfer succeeds with status 200 and the failure comes from
    // parsing.
    net->setBody(URL, "<broken", 200, 5);
    net->setBody(good, "<ok/>", 200, 5);
    MultiAssetsPreloader q;
    QStringList types;
    for (const auto& t : {MultiAssestsLoaderEvent::PARTIAL, MultiAssestsLoaderEvent::ERROR, MultiAssestsLoaderEvent::END})
        q.addEventListener(t, [&](rt::Event& e) { types << e.type(); });
    q.addAsset(std::make_shared<XmlLoaderData>(URL));
    q.addAsset(std::make_shared<XmlLoaderData>(good));
    q.load();
    advance(100);
    // The error takes the place of the first item's partial event, and END still follows the
    // second item.
    EXPECT_EQ(types, (QStringList{MultiAssestsLoaderEvent::ERROR, MultiAssestsLoaderEvent::PARTIAL,
                                  MultiAssestsLoaderEvent::END}));
}

TEST(XmlLoaderEventTest, TextFormListsItsFields) {
    XmlLoaderEvent e(XmlLoaderEvent::END, std::make_shared<XmlLoaderData>(URL));
    e.rawData = "<a/>";
    e.bytesLoaded = 4;
    e.bytesTotal = 4;
    e.perc = 100;
    const QString s = e.toString();
    // Looks for each piece on its own, so the order of the fields is left open.
    for (const auto& line : {QString("rawData: <a/>"), QString("loaderData: [XmlLoaderData Object]"), QString("bytesLoaded: 4"),
                             QString("bytesTotal: 4"), QString("perc: 100")})
        EXPECT_TRUE(s.contains(line)) << s.toStdString();
}

} // namespace
