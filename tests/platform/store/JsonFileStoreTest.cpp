#include "platform/store/JsonFileStore.h"
#include "platform/store/MemoryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class JsonFileStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString folder() const { return dir_.path() + "/store"; }
    rt::JsonFileStore::LogFn recorder() {
        return [this](const QString& m) { logged_ << m; };
    }
    QStringList entries() const { return QDir(folder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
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
    EXPECT_TRUE(store.value("myplayers", "/", "absent").isUndefined());

    rt::JsonFileStore fresh(folder());
    EXPECT_EQ(fresh.value("myplayers", "/", "myplayersstr"), QJsonValue("12,34"));
    EXPECT_EQ(fresh.value("volume", "/", "level"), QJsonValue(0.25));
    EXPECT_EQ(fresh.value("volume", "/", "muted"), QJsonValue(false));
    // Same name, other path: another object.
    EXPECT_TRUE(fresh.data("myplayers", "/other").isEmpty());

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
    if (pid == 0) {
        rt::JsonFileStore store(folder());
        bool ok = store.setValue("myplayers", "/", "myplayersstr", "1,2");
        ok = store.setValue("myplayers", "/", "myplayersstr", "1,2,3") && ok;
        ok = store.setValue("volume", "/", "level", 0.5) && ok;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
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

TEST_F(JsonFileStoreTest, CorruptFilesAreSetAsideAndReadAsEmpty) {
    QDir().mkpath(folder());
    rt::JsonFileStore probe(folder());
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"truncated", "{\"myplayersstr\": \"12,"},
        {"array", "[1, 2]"},
        {"binary", QByteArray("\x00\xff\xfe garbage", 12)},
        {"empty", ""},
    };
    for (const auto& c : cases)
        writeRaw(*probe.fileFor(c.name, "/"), c.bytes);

    rt::JsonFileStore store(folder(), recorder());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logged_.clear();
        const QString file = *store.fileFor(c.name, "/");
        EXPECT_TRUE(store.data(c.name).isEmpty());
        ASSERT_EQ(logged_.size(), 1);
        EXPECT_TRUE(logged_.first().contains(file)) << logged_.first().toStdString();
        EXPECT_FALSE(QFileInfo::exists(file));
        const QStringList aside = QDir(folder()).entryList({QFileInfo(file).fileName() + ".corrupt-*"});
        ASSERT_EQ(aside.size(), 1);
        QFile kept(folder() + "/" + aside.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.bytes); // the bad data is kept for inspection, untouched

        // The object works again and the next write replaces nothing that was set aside.
        EXPECT_TRUE(store.setValue(c.name, "/", "k", 1));
        EXPECT_EQ(rt::JsonFileStore(folder()).value(c.name, "/", "k"), QJsonValue(1));
    }
}

TEST_F(JsonFileStoreTest, UnusableFolderLogsAndReadsEmpty) {
    // The folder's place is taken by a file: nothing can be created there.
    writeRaw(folder(), "not a folder");
    rt::JsonFileStore store(folder(), recorder());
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
        EXPECT_EQ(QFileInfo(*file).absolutePath(), QFileInfo(folder()).absoluteFilePath()) << n;
        EXPECT_FALSE(QFileInfo(*file).fileName().startsWith('.')) << n;
        files.insert(*file);
        EXPECT_TRUE(store.setValue(name, "/", "k", name)) << n;
    }
    EXPECT_EQ(files.size(), int(std::size(names))); // distinct names, distinct files
    // Paths are part of the identity and are encoded the same way.
    EXPECT_NE(*store.fileFor("a", "/x"), *store.fileFor("a", "/"));
    EXPECT_NE(*store.fileFor("a~", "/"), *store.fileFor("a", "~/"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 0); // nothing written beside the folder

    rt::JsonFileStore fresh(folder());
    for (const char* n : names)
        EXPECT_EQ(fresh.value(QString::fromUtf8(n), "/", "k"), QJsonValue(QString::fromUtf8(n))) << n;

    logged_.clear();
    EXPECT_FALSE(store.fileFor("", "/").has_value());
    EXPECT_FALSE(store.setValue("", "/", "k", 1));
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
    EXPECT_EQ(store.writeCount(), 4);
    store.setFailWrites(true);
    EXPECT_FALSE(store.setValue("o", "/", "k", 1));
    EXPECT_EQ(store.value("o", "/", "k"), QJsonValue(1));
}
