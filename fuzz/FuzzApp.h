#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace rt {
class FakeNetwork;
class Platform;
} // namespace rt

namespace fenmark {

class App;
class MainSwf;

// The whole app on the virtual clock, launched once on the sample configuration, through which
// one input at a time is served as a feed and shown on the page or sub-screen that reads it.
// Shared by the libFuzzer targets and by the test that replays the inputs they found.
class FuzzApp {
public:
    // Targets by name: "config", a page ("leaderboard", "news", ...), a sub-screen ("article",
    // "profile", ...), "htmltext" (the HTML-text parser with layout) or "utils" (dates, URLs, strings).
    static const QStringList& targets();
    // The one app of the process; made on first use.
    static FuzzApp& instance();

    // Runs one input through a target; false for an unknown target.
    bool run(const QString& target, const QByteArray& input);
    // After a run: the busy indicator still turns, or the connection alert is open.
    bool busy() const;

    // Where the sample championship's folder lies in the source tree.
    static QString sampleDir();
    // The sample documents a target starts from.
    static QStringList seedFiles(const QString& target);

    ~FuzzApp();

private:
    FuzzApp();
    void launch();
    void showPage(const QString& page, const QByteArray& input);
    void showSubScreen(const QString& type, const QByteArray& input);
    void readConfig(const QByteArray& input);
    void wait(qint64 ms);

    std::unique_ptr<rt::Platform> platform_;
    std::shared_ptr<rt::FakeNetwork> net_;
    std::unique_ptr<App> app_;
    QByteArray goodConfig_;
};

// The parsers and utilities that need no app.
void fuzzHtmlText(const QByteArray& input);
void fuzzUtilities(const QByteArray& input, const MainSwf* shell);

} // namespace fenmark
