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
