/*
 * Checks the cookie wrapper over a key-value store, both in memory and in JSON files. GET_COOKIE
 * hands out one shared wrapper for a store, name and path, and setVar passes each value straight
 * on to that store. The file tests open a second store on the same directory to see what really
 * reached the disk. The rest covers failed writes, damaged files and a wrapper that outlives its
 * store.
 */
#include "toolkit/cookie/Cookie.h"

#include "platform/store/JsonFileStore.h"
#include "platform/store/MemoryStore.h"

#include <QFile>
#include <QTemporaryDir>
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using fenmark::Cookie;

TEST(Cookie, OneWrapperPerLowerCasedNameAndPath) {
    rt::MemoryStore store;
    auto a = Cookie::GET_COOKIE(store, "MyPlayers");
    // Name and path are compared in lower case, and a missing path means "/", so this is the same
    // wrapper as the first.
    auto b = Cookie::GET_COOKIE(store, "myplayers", "/");
    auto c = Cookie::GET_COOKIE(store, "myplayers", "/Other");
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), c.get());
    EXPECT_EQ(a->id(), "myplayers");
    EXPECT_EQ(a->path(), "/");
    EXPECT_EQ(c->path(), "/other");

    a->setVar("myplayersstr", "12,34");
    EXPECT_EQ(b->getVar("myplayersstr").toString(), "12,34");
    EXPECT_TRUE(c->getVar("myplayersstr").isUndefined());
    // The wrapper of another store is another wrapper.
    rt::MemoryStore other;
    // The store is part of the key, so equal names in two stores never share values.
    EXPECT_NE(Cookie::GET_COOKIE(other, "myplayers").get(), a.get());
}

TEST(Cookie, ValuesKeepTheirTypeAndAbsentKeysAreUndefined) {
    rt::MemoryStore store;
    auto cookie = Cookie::GET_COOKIE(store, "types");
    EXPECT_TRUE(cookie->getVar("never").isUndefined());
    cookie->setVar("n", 0.75);
    cookie->setVar("s", "0.75");
    cookie->setVar("b", true);
    // The number 0.75 and the string "0.75" must stay apart, as callers test the type.
    EXPECT_TRUE(cookie->getVar("n").isDouble());
    EXPECT_DOUBLE_EQ(cookie->getVar("n").toDouble(), 0.75);
    EXPECT_TRUE(cookie->getVar("s").isString());
    EXPECT_TRUE(cookie->getVar("b").toBool());
}

TEST(Cookie, EverySetIsWrittenThrough) {
    rt::MemoryStore store;
    auto cookie = Cookie::GET_COOKIE(store, "myplayers");
    // Taken after opening the cookie, so only the writes made by setVar are counted.
    const int before = store.writeCount();
    EXPECT_TRUE(cookie->setVar("myplayersstr", "1"));
    EXPECT_TRUE(cookie->setVar("myplayersstr", "1,2"));
    EXPECT_EQ(store.writeCount(), before + 2);
    EXPECT_EQ(store.value("myplayers", "/", "myplayersstr").toString(), "1,2");

    store.setFailWrites(true);
    EXPECT_FALSE(cookie->setVar("myplayersstr", "1,2,3")); // a failed write is not reported as done
    // The new value stays readable in the wrapper although the store refused it; only the return
    // value tells the caller.
    EXPECT_EQ(cookie->getVar("myplayersstr").toString(), "1,2,3");
}

TEST(Cookie, FollowedPlayersSurviveAKillAndAFreshStore) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The first store is never shut down: what a fresh one reads is what reached the disk.
    rt::JsonFileStore running(dir.path());
    Cookie::GET_COOKIE(running, "myplayers")->setVar("myplayersstr", "12,34");
    rt::JsonFileStore next(dir.path());
    EXPECT_EQ(Cookie::GET_COOKIE(next, "MyPlayers")->getVar("myplayersstr").toString(), "12,34");
}

TEST(Cookie, UnreadableStoreGivesWhatCanBeSalvagedAndDoesNotCrash) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList logged;
    // Used only to learn which file belongs to this cookie.
    rt::JsonFileStore probe(dir.path());
    const QString file = *probe.fileFor("myplayers", "/");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Cut off inside the string, after the comma, as an interrupted write could leave it. The
        // id before the comma is complete and is kept; the comma is dropped.
        f.write("{\"myplayersstr\": \"12,");
    }
    rt::JsonFileStore store(dir.path(), [&](const QString& m) { logged << m; });
    auto cookie = Cookie::GET_COOKIE(store, "myplayers");
    EXPECT_EQ(cookie->getVar("myplayersstr").toString(), "12") << "the whole ids of a cut file are kept";
    EXPECT_EQ(logged.size(), 1);
    EXPECT_TRUE(cookie->setVar("myplayersstr", "7"));
    // Read through yet another store, which shows that the damaged file was replaced by a readable
    // one.
    EXPECT_EQ(rt::JsonFileStore(dir.path()).value("myplayers", "/", "myplayersstr").toString(), "7");
}

TEST(Cookie, WrapperOutlivingItsStoreIsHarmless) {
    std::shared_ptr<Cookie> kept;
    {
        rt::MemoryStore store;
        kept = Cookie::GET_COOKIE(store, "gone");
        kept->setVar("k", 1);
    }
    // With the store gone, reads give undefined and writes return false, even for a key that was
    // set before.
    EXPECT_TRUE(kept->getVar("k").isUndefined());
    EXPECT_FALSE(kept->setVar("k", 2));
    // A new store, possibly at the same address, gets a wrapper of its own.
    rt::MemoryStore fresh;
    auto again = Cookie::GET_COOKIE(fresh, "gone");
    // Holding on to the old wrapper matters here: it rules out that the new one merely reuses its
    // address.
    EXPECT_NE(again.get(), kept.get());
    EXPECT_TRUE(again->getVar("k").isUndefined());
}
