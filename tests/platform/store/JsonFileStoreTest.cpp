/*
 * Runs a store that keeps each object, identified by a name and a path, as one JSON file in a
 * folder. Most tests write through one instance and read through another on the same folder, so an
 * answer held only in the writer's memory cannot pass. Others put damaged files, links or folders
 * in an object's place before a store first loads it, then check both the values returned and what
 * lies on disk. Log messages are collected and counted, as repairs and failures have to be
 * reported. The last test puts the in-memory store through the same rules on changes and failed
 * writes.
 */
#include "platform/store/JsonFileStore.h"
#include "platform/store/MemoryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Gives each test its own temporary directory and an empty log. Stores are locals of the test
// body, so they are gone before these members are destroyed.
class JsonFileStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // The store's folder lies one level below the temporary directory and is not created here.
    // Tests can thus let the store create it, or look beside it for files that escaped.
    QString folder() const { return dir_.path() + "/store"; }
    // The callback holds the fixture's `this`, so a store given it must not outlive the fixture.
    rt::JsonFileStore::LogFn recorder() {
        return [this](const QString& m) { logged_ << m; };
    }
    // Lists subfolders as well as files, but not hidden entries, as QDir::Hidden is not set.
    QStringList entries() const { return QDir(folder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
    // Replaces the file's whole content; closing on return flushes the bytes before a store reads
    // them. The parent folder has to exist already, because QFile creates none. A failed ASSERT
    // here leaves only this helper, not the calling test.
    void writeRaw(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir_;
    QStringList logged_;
};

} // namespace

TEST_F(JsonFileStoreTest, ValuesRoundTripWithTheirTypes) {
    rt::JsonFileStore store(folder());
    EXPECT_TRUE(store.setValue("myplayers", "/", "myplayersstr", "12,34"));
    EXPECT_TRUE(store.setValue("volume", "/", "level", 0.25));
    EXPECT_TRUE(store.setValue("volume", "/", "muted", false));
    // An absent key reads as undefined, which QJsonValue keeps apart from a stored null.
    EXPECT_TRUE(store.value("myplayers", "/", "absent").isUndefined());

    rt::JsonFileStore fresh(folder());
    EXPECT_EQ(fresh.value("myplayers", "/", "myplayersstr"), QJsonValue("12,34"));
    EXPECT_EQ(fresh.value("volume", "/", "level"), QJsonValue(0.25));
    EXPECT_EQ(fresh.value("volume", "/", "muted"), QJsonValue(false));
    // Same name, other path: another object.
    EXPECT_TRUE(fresh.data("myplayers", "/other").isEmpty());

    // Removal and clearing are written out too, as the third instance shows. Calls that leave out
    // the path, such as clear("myplayers"), reach the object stored under "/".
    EXPECT_TRUE(fresh.removeValue("volume", "/", "muted"));
    EXPECT_TRUE(fresh.clear("myplayers"));
    rt::JsonFileStore third(folder());
    EXPECT_FALSE(third.data("volume").contains("muted"));
    EXPECT_EQ(third.value("volume", "/", "level"), QJsonValue(0.25));
    EXPECT_TRUE(third.data("myplayers").isEmpty());
}

TEST_F(JsonFileStoreTest, RoundTripAfterAKill) {
    // The child writes and dies at once, running no destructor and no exit handler.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child reports through its exit status, since a gtest failure recorded in its copy of the
    // process would not reach the parent. It must not return from the test body either: its copy
    // of the fixture would delete the directory the parent is about to read.
    if (pid == 0) {
        rt::JsonFileStore store(folder());
        bool ok = store.setValue("myplayers", "/", "myplayersstr", "1,2");
        // The call stands before `&& ok` so that it runs even after an earlier failure; the other
        // way round it would be skipped.
        ok = store.setValue("myplayers", "/", "myplayersstr", "1,2,3") && ok;
        ok = store.setValue("volume", "/", "level", 0.5) && ok;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    // Waiting first makes sure the child's writes are over before the parent reads. WEXITSTATUS
    // has a meaning only when WIFEXITED holds, hence the order of the checks.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    rt::JsonFileStore fresh(folder());
    EXPECT_EQ(fresh.value("myplayers", "/", "myplayersstr"), QJsonValue("1,2,3"));
    EXPECT_EQ(fresh.value("volume", "/", "level"), QJsonValue(0.5));
}

TEST_F(JsonFileStoreTest, SecondInstanceSeesWritesOfOneNeverClosed) {
    rt::JsonFileStore running(folder());
    ASSERT_TRUE(running.setValue("myplayers", "/", "myplayersstr", "5"));
    rt::JsonFileStore fresh(folder());
    EXPECT_EQ(fresh.value("myplayers", "/", "myplayersstr"), QJsonValue("5"));
    // No temporary files are left beside the object's file.
    EXPECT_EQ(entries().size(), 1) << entries().join(", ").toStdString();
}

TEST_F(JsonFileStoreTest, CorruptFilesAreSetAsideWithWhatCanBeSalvaged) {
    QDir().mkpath(folder());
    rt::JsonFileStore probe(folder());
    // Each row gives an object name, the raw bytes of its file and the values expected back. A
    // value counts only when its end is certain: the trailing 1 in "cut-number" could be the start
    // of 12, so `n` is dropped while the two members before it stay. A string cut inside a
    // comma-separated list keeps the items before its last comma, so "12,34,5" gives "12,34". A
    // top-level array yields an empty object.
    const struct {
        const char* name;
        QByteArray bytes;
        QJsonObject salvaged;
    } cases[] = {
        {"truncated", "{\"myplayersstr\": \"12,", {{"myplayersstr", "12"}}},
        // The last id may be cut short, so only whole items of a cut list are kept.
        {"cut-mid-id", "{\"myplayersstr\":\"12,34,5", {{"myplayersstr", "12,34"}}},
        {"cut-after-value", "{\"myplayersstr\":\"12,34\",\"other\":", {{"myplayersstr", "12,34"}}},
        {"cut-number", "{\"level\":0.5,\"muted\":true,\"n\":1", {{"level", 0.5}, {"muted", true}}},
        {"cut-nested", "{\"o\":{\"a\":[1,2]},\"myplayersstr\":\"3\",\"p\":{\"b\":", {{"o", QJsonObject{{"a", QJsonArray{1, 2}}}}, {"myplayersstr", "3"}}},
        {"escapes", "{\"k\":\"a\\\"b\\u00e9\\n\",\"myplayersstr\":\"1\"", {{"k", "a\"b\u00e9\n"}, {"myplayersstr", "1"}}},
        {"garbage-around", QByteArray("\x00\xff{\"myplayersstr\" : \"7,8\"}\x01tail", 31), {{"myplayersstr", "7,8"}}},
        {"array", "[1, 2]", {}},
        {"binary", QByteArray("\x00\xff\xfe garbage", 12), {}},
        {"empty", "", {}},
    };
    for (const auto& c : cases)
        writeRaw(*probe.fileFor(c.name, "/"), c.bytes);

    rt::JsonFileStore store(folder(), recorder());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared after the store was built, so the single message counted below comes from
        // loading this object on first use, not from the constructor.
        logged_.clear();
        const QString file = *store.fileFor(c.name, "/");
        EXPECT_EQ(store.data(c.name), c.salvaged);
        ASSERT_EQ(logged_.size(), 1);
        EXPECT_TRUE(logged_.first().contains(file)) << logged_.first().toStdString();
        // The name set aside is the full file name plus a varying suffix, so it is found by
        // pattern.
        const QStringList aside = QDir(folder()).entryList({QFileInfo(file).fileName() + ".corrupt-*"});
        ASSERT_EQ(aside.size(), 1);
        QFile kept(folder() + "/" + aside.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.bytes); // the bad data is kept for inspection, untouched
        // What was salvaged is on storage at once, as a valid object of its own.
        EXPECT_EQ(QFileInfo::exists(file), !c.salvaged.isEmpty());
        // A new instance reads the repaired state from disk. Where nothing was salvaged there is
        // no file, and the object reads as empty.
        EXPECT_EQ(rt::JsonFileStore(folder()).data(c.name), c.salvaged);

        // The object works again and the next write replaces nothing that was set aside.
        EXPECT_TRUE(store.setValue(c.name, "/", "k", 1));
        EXPECT_EQ(rt::JsonFileStore(folder()).value(c.name, "/", "k"), QJsonValue(1));
        EXPECT_EQ(QDir(folder()).entryList({QFileInfo(file).fileName() + ".corrupt-*"}).size(), 1);
    }
}

// A folder or a link where the object's file should be: set aside, never written through; a link
// to a readable object gives up its values first.
TEST_F(JsonFileStoreTest, FoldersAndLinksInTheFilesPlaceAreSetAside) {
    QDir().mkpath(folder());
    rt::JsonFileStore probe(folder());
    // The link's target lies outside the store's folder, so a write that followed the link would
    // change a file the store does not own.
    const QString elsewhere = dir_.path() + "/elsewhere.json";
    writeRaw(elsewhere, "{\"myplayersstr\":\"5,6\"}");
    ASSERT_TRUE(QFile::link(elsewhere, *probe.fileFor("linked", "/")));
    ASSERT_TRUE(QFile::link(dir_.path() + "/nowhere.json", *probe.fileFor("dangling", "/")));
    ASSERT_TRUE(QDir().mkpath(*probe.fileFor("folder", "/")));

    rt::JsonFileStore store(folder(), recorder());
    EXPECT_EQ(store.value("linked", "/", "myplayersstr"), QJsonValue("5,6"));
    EXPECT_TRUE(store.data("dangling").isEmpty());
    EXPECT_TRUE(store.data("folder").isEmpty());
    // One message for each of the three objects.
    EXPECT_EQ(logged_.size(), 3);
    for (const char* name : {"linked", "dangling", "folder"}) {
        SCOPED_TRACE(name);
        const QString file = *store.fileFor(name, "/");
        EXPECT_FALSE(QFileInfo(file).isSymLink());
        EXPECT_FALSE(QFileInfo(file).isDir());
        // QDir::System is needed for the dangling link: Qt lists a link without a target only
        // under that filter.
        EXPECT_EQ(QDir(folder()).entryList({QFileInfo(file).fileName() + ".corrupt-*"}, QDir::AllEntries | QDir::System).size(), 1);
        EXPECT_TRUE(store.setValue(name, "/", "k", 2));
        EXPECT_TRUE(QFileInfo(file).isFile());
    }
    // The link's target is read, never written.
    QFile target(elsewhere);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), "{\"myplayersstr\":\"5,6\"}");
    // The values taken through the link now live in the store's own file, next to the `k` written
    // in the loop.
    EXPECT_EQ(rt::JsonFileStore(folder()).value("linked", "/", "myplayersstr"), QJsonValue("5,6"));
}

TEST_F(JsonFileStoreTest, TemporaryFilesOfAKilledWriteAreRemovedAtStart) {
    QDir().mkpath(folder());
    const QString object = rt::JsonFileStore(folder()).fileFor("myplayers", "/").value();
    writeRaw(object, "{\"myplayersstr\":\"1\"}");
    // Leftovers are recognised by an object's file name followed by a dot and six characters. The
    // notes file has the same ending but no object name before it, and the set-aside file has a
    // longer suffix, so both must survive.
    writeRaw(object + ".Ab12Cd", "{\"myplayersstr\":\"1,");
    writeRaw(object + ".zzzzzz", "");
    writeRaw(folder() + "/notes.txt.Ab12Cd", "not ours");
    writeRaw(object + ".corrupt-20260101T000000000", "kept for inspection");
    rt::JsonFileStore store(folder(), recorder());
    // Checked before an object is read: the clean-up belongs to the constructor and logs one
    // message per removed file.
    EXPECT_EQ(logged_.size(), 2) << logged_.join('\n').toStdString();
    QStringList left = entries();
    left.sort();
    // The file name is the object name, a `~`, the percent-encoded path and ".json", so the path
    // "/" appears as %2F.
    EXPECT_EQ(left, (QStringList{"myplayers~%2F.json", "myplayers~%2F.json.corrupt-20260101T000000000",
                                 "notes.txt.Ab12Cd"}));
    EXPECT_EQ(store.value("myplayers", "/", "myplayersstr"), QJsonValue("1"));
}

TEST_F(JsonFileStoreTest, OnlyAChangeIsWrittenAndAFailedWriteIsTriedAgain) {
    rt::JsonFileStore store(folder(), recorder());
    const QString file = *store.fileFor("myplayers", "/");
    ASSERT_TRUE(store.setValue("myplayers", "/", "myplayersstr", "1,2"));
    // Remove the file behind the store's back: an unchanged set does not bring it back.
    ASSERT_TRUE(QFile::remove(file));
    // The new value is compared with the one held in memory, not with the disk. An equal value
    // counts as success without a write, even though the file is gone.
    EXPECT_TRUE(store.setValue("myplayers", "/", "myplayersstr", "1,2"));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(store.setValue("myplayers", "/", "myplayersstr", "1,2,3"));
    EXPECT_EQ(rt::JsonFileStore(folder()).value("myplayers", "/", "myplayersstr"), QJsonValue("1,2,3"));

    // A folder in the file's place makes the write fail: logged, reported, held for the session.
    ASSERT_TRUE(QFile::remove(file));
    // The object is already loaded, so the folder is not set aside as it would be on first load;
    // it stays in place and blocks the write.
    ASSERT_TRUE(QDir().mkpath(file));
    logged_.clear();
    EXPECT_FALSE(store.setValue("myplayers", "/", "myplayersstr", "4"));
    EXPECT_FALSE(logged_.isEmpty());
    EXPECT_EQ(store.value("myplayers", "/", "myplayersstr"), QJsonValue("4"));
    // Once storage is usable again, the next set writes the object, even with the same value.
    ASSERT_TRUE(QDir().rmdir(file));
    // The value equals the one in memory, yet it is written, because the last write failed.
    // Comparing values alone would lose "4" on restart.
    EXPECT_TRUE(store.setValue("myplayers", "/", "myplayersstr", "4"));
    EXPECT_EQ(rt::JsonFileStore(folder()).value("myplayers", "/", "myplayersstr"), QJsonValue("4"));
    // Clearing an object that is already empty writes nothing either.
    ASSERT_TRUE(store.clear("myplayers"));
    // The removal succeeds only because clearing leaves a file behind, holding an empty object.
    // The second clear finds nothing to change and does not recreate it.
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_TRUE(store.clear("myplayers"));
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(JsonFileStoreTest, UnusableFolderLogsAndReadsEmpty) {
    // The folder's place is taken by a file: nothing can be created there.
    writeRaw(folder(), "not a folder");
    rt::JsonFileStore store(folder(), recorder());
    // The constructor itself reports the unusable folder, before an object is touched.
    EXPECT_FALSE(logged_.isEmpty());
    EXPECT_TRUE(store.data("myplayers").isEmpty());
    EXPECT_FALSE(store.setValue("myplayers", "/", "myplayersstr", "1"));
    // The value still holds for this session.
    EXPECT_EQ(store.value("myplayers", "/", "myplayersstr"), QJsonValue("1"));
}

TEST_F(JsonFileStoreTest, ObjectNamesNeverLeaveTheFolder) {
    rt::JsonFileStore store(folder(), recorder());
    const char* names[] = {"../escape", "..", ".", "a/b", "/etc/passwd", "C:\\x", "nul\0x", "Ünïcode", "MixedCase",
                           "with space", "~tilde", "%41"};
    QSet<QString> files;
    for (const char* n : names) {
        const QString name = QString::fromUtf8(n);
        const auto file = store.fileFor(name, "/");
        ASSERT_TRUE(file.has_value()) << n;
        // The file's parent must be exactly the store's folder, so separators and ".." in a name
        // have to be encoded rather than followed.
        EXPECT_EQ(QFileInfo(*file).absolutePath(), QFileInfo(folder()).absoluteFilePath()) << n;
        EXPECT_FALSE(QFileInfo(*file).fileName().startsWith('.')) << n;
        files.insert(*file);
        // The name is also stored as the value, so the later read shows whether two names ended up
        // in one file.
        EXPECT_TRUE(store.setValue(name, "/", "k", name)) << n;
    }
    EXPECT_EQ(files.size(), int(std::size(names))); // distinct names, distinct files
    // Paths are part of the identity and are encoded the same way.
    EXPECT_NE(*store.fileFor("a", "/x"), *store.fileFor("a", "/"));
    // With the separator `~` left unencoded inside names and paths, both pairs would join to
    // "a~~/" and share one file.
    EXPECT_NE(*store.fileFor("a~", "/"), *store.fileFor("a", "~/"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 0); // nothing written beside the folder

    rt::JsonFileStore fresh(folder());
    for (const char* n : names)
        EXPECT_EQ(fresh.value(QString::fromUtf8(n), "/", "k"), QJsonValue(QString::fromUtf8(n))) << n;

    logged_.clear();
    EXPECT_FALSE(store.fileFor("", "/").has_value());
    EXPECT_FALSE(store.setValue("", "/", "k", 1));
    // 300 characters exceed the 255-byte file name limit common on Linux file systems. Unlike a
    // failed write, a refused name keeps nothing for the session: the object still reads as empty.
    EXPECT_FALSE(store.setValue(QString(300, 'a'), "/", "k", 1));
    EXPECT_TRUE(store.data(QString(300, 'a')).isEmpty());
    EXPECT_FALSE(logged_.isEmpty());
}

TEST(MemoryStore, BehavesAsTheFileStoreDoes) {
    rt::MemoryStore store;
    EXPECT_TRUE(store.value("o", "/", "k").isUndefined());
    EXPECT_TRUE(store.setValue("o", "/", "k", 3));
    EXPECT_TRUE(store.setValue("o", "/p", "k", "x"));
    EXPECT_EQ(store.value("o", "/", "k"), QJsonValue(3));
    EXPECT_EQ(store.value("o", "/p", "k"), QJsonValue("x"));
    EXPECT_TRUE(store.removeValue("o", "/", "k"));
    EXPECT_FALSE(store.data("o").contains("k"));
    EXPECT_TRUE(store.clear("o", "/p"));
    EXPECT_TRUE(store.data("o", "/p").isEmpty());
    // Two sets, one removal and one clear make four writes.
    EXPECT_EQ(store.writeCount(), 4);
    EXPECT_TRUE(store.setValue("o", "/p", "k", "x"));
    EXPECT_TRUE(store.setValue("o", "/p", "k", "x"));
    EXPECT_EQ(store.writeCount(), 5) << "an unchanged value writes nothing";
    store.setFailWrites(true);
    // The failed write leaves the count at 5 but the value in memory, so the repeated set below is
    // the sixth write.
    EXPECT_FALSE(store.setValue("o", "/", "k", 1));
    EXPECT_EQ(store.value("o", "/", "k"), QJsonValue(1));
    store.setFailWrites(false);
    EXPECT_TRUE(store.setValue("o", "/", "k", 1));
    EXPECT_EQ(store.writeCount(), 6) << "after a failed write the same value is written again";
}
