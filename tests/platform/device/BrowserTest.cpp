/*
 * Checks which addresses a browser object agrees to open and how much a debug log retains. Both
 * browser tests run the same two lists: DesktopBrowser hands accepted addresses to a callback and
 * logs the others, while RecordingBrowser files both kinds in lists that can be read back. The
 * last test writes more lines to a capped log than it may hold.
 */
#include "platform/Platform.h"
#include "platform/device/DesktopBrowser.h"
#include "platform/device/RecordingBrowser.h"
#include "platform/log/DebugLog.h"

#include <gtest/gtest.h>

using namespace rt;

namespace {
// The third entry has an upper-case scheme and the fourth has spaces around it, so neither may
// cause a refusal.
const QStringList ACCEPTED = {"http://example.com/", "https://example.com/course?hole=1&x=%20",
                              "HTTPS://Example.COM/Path", "  https://example.com/trimmed  "};
// Besides other schemes, these cover blank text, a missing host, a missing scheme, a space inside
// the host and an address of over 9000 characters.
const QStringList REFUSED = {"file:///etc/passwd",
                             "javascript:alert(1)",
                             "mailto:someone@example.com",
                             "data:text/html,<b>x</b>",
                             "ftp://example.com/",
                             "",
                             "   ",
                             "http://",
                             "//example.com/",
                             "example.com",
                             "/relative",
                             "https://exa mple.com/",
                             "x-shell://run?cmd=rm",
                             "https://example.com/" + QString(9000, 'a')};
} // namespace

TEST(Browser, DesktopOpensOnlyWebAddressesAndLogsRefusals) {
    Platform p(Scheduler::Virtual);
    auto log = std::make_shared<DebugLog>(true);
    p.setLog(log);
    QList<QUrl> handed;
    DesktopBrowser browser([&](const QUrl &u) {
        handed.append(u);
        return true;
    });

    for (const QString &u : ACCEPTED)
        EXPECT_TRUE(browser.openUrl(u)) << u.toStdString();
    for (const QString &u : REFUSED)
        EXPECT_FALSE(browser.openUrl(u)) << u.left(60).toStdString();

    ASSERT_EQ(handed.size(), ACCEPTED.size());
    for (const QUrl &u : handed)
        EXPECT_TRUE(u.scheme() == "http" || u.scheme() == "https") << u.toString().toStdString();
    EXPECT_EQ(handed[1].query(QUrl::FullyEncoded), "hole=1&x=%20");
    // One line per refusal also means that accepted addresses log nothing.
    EXPECT_EQ(log->lines().size(), REFUSED.size());
    EXPECT_TRUE(log->contains("scheme not allowed: file"));
}

TEST(Browser, RecordingBrowserRefusesTheSameAddresses) {
    Platform p(Scheduler::Virtual);
    auto &b = dynamic_cast<RecordingBrowser &>(p.browser()); // an unset browser starts as the recorder
    for (const QString &u : ACCEPTED)
        EXPECT_TRUE(b.openUrl(u));
    for (const QString &u : REFUSED)
        EXPECT_FALSE(b.openUrl(u));
    // Compared as text, so the recorder must keep the padding and upper case it was given, in call
    // order.
    EXPECT_EQ(b.opened(), ACCEPTED);
    EXPECT_EQ(b.refused(), REFUSED);
}

TEST(DebugLog, KeepsTheLatestLinesUpToItsCap) {
    DebugLog log(true, 3);
    for (int i = 1; i <= 5; ++i)
        log.write(QString("line %1").arg(i));
    EXPECT_EQ(log.lines(), (QStringList{"line 3", "line 4", "line 5"}));
    EXPECT_FALSE(log.contains("line 2"));
    EXPECT_TRUE(log.contains("line 4"));
}
