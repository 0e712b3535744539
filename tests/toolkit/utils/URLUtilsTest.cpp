#include "toolkit/utils/URLUtils.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using fenmark::URLUtils;

TEST(URLUtils, ReadsTheQuery) {
    EXPECT_EQ(URLUtils::getQueryString("http://h/p?a=1&b=2?c"), "a=1&b=2?c");
    EXPECT_EQ(URLUtils::getQueryString("http://h/p?"), "");
    EXPECT_EQ(URLUtils::getQueryString("http://h/p"), "");
    EXPECT_EQ(URLUtils::stripQueryString("http://h/p?a=1?b"), "http://h/p");
    EXPECT_EQ(URLUtils::stripQueryString("http://h/p"), "http://h/p");

    const QString url = "http://h/p?id=1&x=a=b&id=2&flag&ID=9";
    EXPECT_EQ(URLUtils::getQueryStringParam(url, "id"), "2"); // the last pair wins
    EXPECT_EQ(URLUtils::getQueryStringParam(url, "ID"), "9"); // names are case-sensitive
    EXPECT_EQ(URLUtils::getQueryStringParam(url, "x"), "");   // two "=" in the pair
    EXPECT_EQ(URLUtils::getQueryStringParam(url, "flag"), "");
    EXPECT_EQ(URLUtils::getQueryStringParam("http://h/p", "id"), "");
    EXPECT_EQ(URLUtils::getQueryStringParam("http://h/p?q=a%20b", "q"), "a%20b"); // nothing decoded
}

TEST(URLUtils, AppendsWithoutReplacingOrEncoding) {
    EXPECT_EQ(URLUtils::setQueryStringParam("http://h/p", "a", "1"), "http://h/p?a=1");
    EXPECT_EQ(URLUtils::setQueryStringParam("http://h/p?", "a", "1"), "http://h/p?a=1");
    EXPECT_EQ(URLUtils::setQueryStringParam("http://h/p?a=1", "a", "2"), "http://h/p?a=1&a=2");
    // A name holding "&" and "=" goes in unchanged.
    EXPECT_EQ(URLUtils::setQueryStringParam("http://h/tee", "event=R2013&day", "3"),
              "http://h/tee?event=R2013&day=3");
    EXPECT_EQ(URLUtils::setQueryStringParam("http://h/p", "q", "a b&c"), "http://h/p?q=a b&c");
}

TEST(URLUtils, ParamNames) {
    EXPECT_EQ(URLUtils::getQueryStringParamNames("http://h/p?a=1&flag&b=2=3"), (QStringList{"a", "flag", "b"}));
    EXPECT_TRUE(URLUtils::getQueryStringParamNames("http://h/p?flag&other").isEmpty());
    EXPECT_TRUE(URLUtils::getQueryStringParamNames("http://h/p?").isEmpty());
    EXPECT_TRUE(URLUtils::getQueryStringParamNames("http://h/p").isEmpty());
}

TEST(URLUtils, FeedAddressesResolveAgainstTheirDocument) {
    const QString feed = "http://feeds.test:8080/feeds/news.xml?newsid={A}";
    struct Case {
        const char* url;
        const char* expected;
    } cases[] = {
        {"pics/1.png", "http://feeds.test:8080/feeds/pics/1.png"},
        {"/pics/1.png", "http://feeds.test:8080/pics/1.png"},
        {"../pics/1.png", "http://feeds.test:8080/pics/1.png"},
        {"//cdn.test/1.png", "http://cdn.test/1.png"},
        {"  pics/1.png ", "http://feeds.test:8080/feeds/pics/1.png"},
        {"pics/a b.png", "http://feeds.test:8080/feeds/pics/a%20b.png"},
        {"/pics:2/1.png", "http://feeds.test:8080/pics:2/1.png"},
        {"https://cdn.test/1.png", "https://cdn.test/1.png"},      // absolute: unchanged
        {"/http://pics.test/3.png", "http://pics.test/3.png"},     // the stray "/" of some feeds
        {"javascript:alert(1)", "javascript:alert(1)"},            // absolute, for the checks to refuse
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(URLUtils::resolve(c.url, feed), c.expected) << c.url;
    // Without a web address to resolve against, a relative address stays relative.
    EXPECT_EQ(URLUtils::resolve("pics/1.png", ""), "pics/1.png");
    EXPECT_EQ(URLUtils::resolve("pics/1.png", "file:///feeds/news.xml"), "pics/1.png");
    EXPECT_FALSE(URLUtils::isWebAddress(URLUtils::resolve("pics/1.png", "")));
}

TEST(URLUtils, PictureLinkAndStreamAddressesAreChecked) {
    struct Case {
        QString url;
        bool web, stream;
    } cases[] = {
        {"http://h.test/a.png", true, true},
        {"HTTPS://h.test/a.png", true, true},
        {"rtmp://live.test/app/stream", false, true},
        {"rtmpte://live.test/app", false, true},
        {"javascript:alert(1)", false, false},
        {"file:///etc/passwd", false, false},
        {"data:image/png;base64,AAAA", false, false},
        {"pics/a.png", false, false},
        {"http:///nohost", false, false},
        {"", false, false},
        {"http://h.test/" + QString(10000, 'a'), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(URLUtils::isWebAddress(c.url), c.web) << c.url.left(40).toStdString();
        EXPECT_EQ(URLUtils::isStreamAddress(c.url), c.stream) << c.url.left(40).toStdString();
    }
}

TEST(URLUtils, SecretsAreCutFromEveryUrlInAText) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"RiziDidu/Video/http://cdn.example/v.m3u8?token=abc", "RiziDidu/Video/http://cdn.example/v.m3u8"},
        {"RiziDidu/Video/HTTPS://cdn.example/a?b=1#f", "RiziDidu/Video/HTTPS://cdn.example/a"},
        {"https://h.example/p#access_token=1", "https://h.example/p"},
        {"rtmp://fan:s3cret@live.example:1935/app/s", "rtmp://live.example:1935/app/s"},
        {"rtmp://fan:p@ss@live.example/app", "rtmp://live.example/app"}, // up to the last "@"
        {"http://user@h.example/p?q=1#x", "http://h.example/p"},
        {"http://h.example/media/@clip", "http://h.example/media/@clip"}, // "@" in the path is no user
        {"a http://u:p@h/p?x=1 b https://k/q?y=2", "a http://h/p b https://k/q"},
        {"News/Top?Stories", "News/Top?Stories"}, // not a URL: left alone
        {"http://h/p", "http://h/p"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(URLUtils::withoutSecrets(c.in), c.out) << c.in;
    EXPECT_TRUE(URLUtils::withoutSecrets(QString()).isNull());
}
