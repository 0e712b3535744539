/*
 * Checks how XmlDocument parses bytes into a tree and how the XmlElement handles taken from it
 * answer lookups by local name and namespace. Most lookups walk one shared feed, whose elements
 * and attributes reuse the same local names under several namespaces, so a match on the name alone
 * would pick the wrong node. The remaining tests feed small inline documents through parse() to
 * pin its failure result, what a repeated parse does to earlier results, the conversion of other
 * encodings, and the zero padding behind texts read in place.
 */
#include "platform/xml/XmlDocument.h"
#include "support/Utf16Document.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace rt;

namespace {
const QString ATOM = QStringLiteral("http://www.w3.org/2005/Atom");
const QString MEDIA = QStringLiteral("http://search.yahoo.com/mrss/");

// The names overlap on purpose: "title" occurs in no namespace, in Atom and in "urn:other", and
// "item" occurs both plain and under a prefix that is declared nowhere. Changing an element here
// affects the child counts and the document order that the tests below rely on.
const QByteArray FEED = R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0" xmlns:media="http://search.yahoo.com/mrss/" xmlns:a="http://www.w3.org/2005/Atom">
  <channel>
    <title>Round one</title>
    <a:link href="http://feeds.test/self" rel="self"/>
    <item>
      <title>Par &amp; birdie &#233;</title>
      <media:thumbnail url="http://feeds.test/t.jpg" media:width="120"/>
      <description><![CDATA[<b>bold</b>]]> and more</description>
      <empty/>
    </item>
    <entry xmlns="http://www.w3.org/2005/Atom">
      <title>Atom title</title>
      <media:title xmlns:media="urn:other">not media rss</media:title>
      <plain xmlns="">no namespace again</plain>
    </entry>
    <bogus:item>undeclared prefix</bogus:item>
  </channel>
</rss>)";
} // namespace

TEST(Xml, MatchesLocalNamesByNamespaceInScope) {
    XmlDocument doc;
    ASSERT_TRUE(doc.parse(FEED)) << doc.error().toStdString();
    XmlElement channel = doc.root().child(XmlName::none("channel"));
    ASSERT_FALSE(channel.isNull());

    XmlElement item = channel.child(XmlName::none("item"));
    ASSERT_FALSE(item.isNull());
    // The entity and the numeric character reference are both decoded: 233 is é, which is C3 A9 in
    // UTF-8.
    EXPECT_EQ(item.childText(XmlName::none("title")), QString::fromUtf8("Par & birdie \xc3\xa9"));

    XmlElement thumb = item.child(XmlName::in(MEDIA, "thumbnail"));
    EXPECT_EQ(thumb.name(), "media:thumbnail");
    EXPECT_EQ(thumb.localName(), "thumbnail");
    EXPECT_EQ(thumb.prefix(), "media");
    EXPECT_EQ(thumb.namespaceUri(), MEDIA);
    EXPECT_TRUE(item.child(XmlName::none("thumbnail")).isNull());
    EXPECT_FALSE(item.child(XmlName::any("thumbnail")).isNull());
    EXPECT_EQ(thumb.attribute(XmlName::none("url")), "http://feeds.test/t.jpg");
    EXPECT_EQ(thumb.attribute(XmlName::in(MEDIA, "width")), "120");
    // The attribute is written media:width, so asking for it in no namespace finds nothing,
    // although the local name is the same.
    EXPECT_TRUE(thumb.attribute(XmlName::none("width")).isNull());

    // A default namespace applies to the element and its descendants, not to unprefixed attributes.
    XmlElement entry = channel.child(XmlName::in(ATOM, "entry"));
    ASSERT_FALSE(entry.isNull());
    EXPECT_TRUE(channel.child(XmlName::none("entry")).isNull());
    EXPECT_EQ(entry.childText(XmlName::in(ATOM, "title")), "Atom title");
    EXPECT_TRUE(entry.child(XmlName::none("title")).isNull());
    EXPECT_EQ(entry.childText(XmlName::none("plain")), "no namespace again");
    // A prefix redeclared nearer wins over the outer one.
    EXPECT_TRUE(entry.child(XmlName::in(MEDIA, "title")).isNull());
    EXPECT_EQ(entry.childText(XmlName::in("urn:other", "title")), "not media rss");

    XmlElement self = channel.child(XmlName::in(ATOM, "link"));
    EXPECT_EQ(self.attribute("href"), "http://feeds.test/self");
    EXPECT_EQ(self.attribute(XmlName::none("rel")), "self");

    // An undeclared prefix is in no namespace that a reader can ask for.
    XmlElement bogus = channel.child(XmlName::any("item"));
    EXPECT_EQ(bogus.node(), item.node()) << "first match in document order";
    std::vector<XmlElement> items = channel.children(XmlName::any("item"));
    ASSERT_EQ(items.size(), 2u);
    // The undeclared prefix must not be taken for "no namespace", whether that is asked for by
    // none() or by an empty URI. Only any(), which ignores the namespace, reaches this element.
    EXPECT_FALSE(items[1].is(XmlName::none("item")));
    EXPECT_FALSE(items[1].is(XmlName::in("", "item")));
    QByteArray uri;
    EXPECT_FALSE(items[1].resolveNamespace(uri));

    // xmlns declarations are not attributes of the vocabulary.
    EXPECT_TRUE(doc.root().attribute(XmlName::any("media")).isNull());
    EXPECT_EQ(doc.root().attribute("version"), "2.0");
}

TEST(Xml, TextAccessorsTellAbsentFromEmpty) {
    XmlDocument doc;
    ASSERT_TRUE(doc.parse(FEED));
    XmlElement item = doc.root().child(XmlName::none("channel")).child(XmlName::none("item"));
    // The CDATA section and the plain text after it are separate nodes in the source; the text is
    // their concatenation, with the markup inside the CDATA kept as characters.
    EXPECT_EQ(item.childText(XmlName::none("description")), "<b>bold</b> and more");
    // A present but empty element gives an empty, non-null QString, while a missing one gives a
    // null QString. Callers can tell them apart only by isNull(), since isEmpty() is true for
    // both.
    QString empty = item.childText(XmlName::none("empty"));
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(item.childText(XmlName::none("missing")).isNull());
    EXPECT_TRUE(item.attribute("missing").isNull());
    // The four are title, thumbnail, description and empty; the whitespace between them is not
    // counted as a child.
    EXPECT_EQ(item.children().size(), 4u);
    EXPECT_TRUE(XmlElement().child(XmlName::any("x")).isNull()); // a null element answers null, never crashes
    EXPECT_TRUE(XmlElement().text().isEmpty());
}

TEST(Xml, BadInputIsReportedNotThrown) {
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const std::vector<Case> bad = {
        {"empty", ""},
        {"unclosed", "<a><b></a>"},
        {"text only", "just text"},
        {"truncated", FEED.left(FEED.size() / 2)},
        {"two roots", "<a/><b/>"},
        {"unquoted attribute", "<a b=1/>"},
    };
    // Each case gets a new document, so a result left from the previous case cannot hide a
    // failure.
    for (const Case &c : bad) {
        XmlDocument doc;
        EXPECT_FALSE(doc.parse(c.bytes)) << c.name;
        EXPECT_FALSE(doc.ok());
        EXPECT_TRUE(doc.error().startsWith("XML parse error")) << c.name;
        EXPECT_TRUE(doc.root().isNull()) << c.name;
    }
    // A document that declares its own entities: they are not expanded.
    XmlDocument doc;
    ASSERT_TRUE(doc.parse("<!DOCTYPE a [<!ENTITY boom \"BOOMBOOMBOOM\">]><a>&boom;&lt;</a>"));
    // The reference to the declared entity stays unexpanded, yet the predefined &lt; after it
    // still becomes "<". The two checks together show that entity decoding is not simply switched
    // off.
    EXPECT_FALSE(doc.root().text().contains("BOOM"));
    EXPECT_TRUE(doc.root().text().endsWith("<"));

    // Parsing again replaces the old document.
    ASSERT_TRUE(doc.parse("<b/>"));
    EXPECT_EQ(doc.root().name(), "b");
    EXPECT_FALSE(doc.parse("<"));
    EXPECT_TRUE(doc.root().isNull());

    // A document someone still holds is left alone by the next parse, failed or not.
    ASSERT_TRUE(doc.parse("<held attr=\"kept\"/>"));
    // The shared pointer keeps the tree alive on its own, so each later parse has to build into
    // another tree instead of clearing this one. Otherwise the names and values read through it
    // below would change or dangle.
    const std::shared_ptr<const pugi::xml_document> held = doc.shared();
    EXPECT_FALSE(doc.parse("<"));
    ASSERT_TRUE(doc.parse("<other attr=\"new\"/>"));
    EXPECT_STREQ(held->document_element().name(), "held");
    EXPECT_STREQ(held->document_element().attribute("attr").value(), "kept");
    EXPECT_EQ(doc.root().name(), "other");
}

TEST(Xml, DeclaredEncodingsAreDecoded) {
    XmlDocument doc;
    // The literal is split after \xf1 because a hex escape takes every hex digit that follows, and
    // "ada" consists of such digits.
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><p>Ca\xf1"
                              "ada</p>";
    ASSERT_TRUE(doc.parse(latin1)) << doc.error().toStdString();
    EXPECT_EQ(doc.root().text(), QString::fromUtf8("Ca\xc3\xb1"
                                                   "ada"));
    ASSERT_TRUE(doc.parse(utf16Document(QStringLiteral("<p>\u00e9t\u00e9</p>")))) << doc.error().toStdString();
    EXPECT_EQ(doc.root().text(), QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
}

// A document read in place lies in one buffer ending in zero bytes, so every name and value may
// be read TEXT_PADDING bytes at a time (under the address sanitizer a missing pad is an error
// here: the last value ends one byte before the document does). A converted one says it is not.
TEST(Xml, TextsReadInPlaceArePaddedAndConvertedOnesSayTheyAreNot) {
    XmlDocument doc;
    ASSERT_TRUE(doc.parse("<r a=\"1\" bc=\"\"><p x=\"y\"/></r>"));
    EXPECT_TRUE(doc.textsPadded());
    const pugi::xml_node root = doc.document().document_element();
    std::vector<const char *> texts{root.name(), root.first_child().name()};
    for (pugi::xml_node n : {root, root.first_child()})
        for (pugi::xml_attribute a : n.attributes())
            texts.insert(texts.end(), {a.name(), a.value()});
    // Two element names, a name and a value for each of the two attributes of r, and the same pair
    // for the one attribute of p: 2 + 4 + 2 = 8.
    ASSERT_EQ(texts.size(), 8u);
    for (const char *t : texts) {
        char head[XmlDocument::TEXT_PADDING];
        // This copies a full TEXT_PADDING bytes however short the text is, so for "r" it reads
        // well past the terminator. The comparison then covers the text and its terminator only,
        // as the bytes after them are unspecified here.
        std::memcpy(head, t, sizeof head);
        EXPECT_EQ(std::strncmp(head, t, std::strlen(t) + 1), 0);
    }
    ASSERT_TRUE(doc.parse("<r v=\"end\"/>"));
    const char *last = doc.root().node().attribute("v").value();
    char head[XmlDocument::TEXT_PADDING];
    std::memcpy(head, last, sizeof head);
    // The comparison as a C string also shows that the terminator was among the copied bytes.
    EXPECT_STREQ(head, "end");

    ASSERT_TRUE(doc.parse(utf16Document(QStringLiteral("<r a=\"\u00e9\"/>"))));
    // UTF-16 and Latin-1 input must be converted to UTF-8 first, so the texts no longer lie in the
    // padded buffer. A reader has to ask textsPadded() after each parse before reading in blocks.
    EXPECT_FALSE(doc.textsPadded());
    EXPECT_STREQ(doc.root().node().attribute("a").value(), "\xc3\xa9");
    ASSERT_TRUE(doc.parse("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xe9\"/>"));
    EXPECT_FALSE(doc.textsPadded());
    EXPECT_FALSE(doc.parse("<r a=\"1\">"));
    // A failed parse answers false too, so padding must not be assumed from an earlier success.
    EXPECT_FALSE(doc.textsPadded());
}
