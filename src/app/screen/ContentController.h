#pragma once
#include "app/data/FeedRows.h"
#include "app/data/LeaderboardList.h"
#include "platform/core/Object.h"
#include "platform/display/DisplayObject.h"
#include "platform/time/Scheduler.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

namespace fenmark {

class AlertManager;
class AudioManager;
class CourseView;
class DefaultContent;
class FeedsManager;
class LeaderboardView;
class MainSwf;
class NewsView;
class PlayoffData;
class SpinningLoader;
class VideoManager;
namespace navigation {
class TabController;
}
namespace views {
class VideoView;
}

// The one dispatcher between navigation, the feeds manager and the screen managers: page switches
// and their replies, sub-screens with their slide and title bars, and the launch of videos and radio.
// The reply operations are virtual so that tests can stand in for the controller.
class ContentController : public rt::Object {
protected:
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
    static constexpr qint64 LOAD_DELAY_MS = 100;
    static constexpr double SLIDE_SEC = 0.3;

    explicit ContentController(SingletonKey);
    ContentController(); // refused: the single instance comes from getInstance()
    ~ContentController() override;
    static std::shared_ptr<ContentController> getInstance();

    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d);

    // Page switch and page replies. A sub-screen type as the key closes the newest sub-screen.
    virtual void clearContent(const QString& page = QStringLiteral("news"), bool force = false);
    virtual void updateContent(const FeedRows& rows, const QString& page);
    virtual void updateLeaderboard(const LeaderboardList& rows, const QString& page, bool following = false);

    // Sub-screens and their replies. The item is the tapped object; the sub-screens read its props
    // ("guid", "playerID", ...).
    virtual void addSubScreen(const std::shared_ptr<rt::DisplayObject>& item, const QString& type);
    // The same for an item given only by its props: params[0] is a map of them.
    virtual void addSubScreen(const QString& type, const QVariantList& params = {});
    virtual void updateSubScreenContent(const FeedRows& rows, const QString& type);
    virtual void updateSubScreenPlayoffData(const PlayoffData& record, const QString& type);
    virtual void updateSubScreenContentLeaderboard(const LeaderboardList& rows, const QString& type);
    virtual void _removeSubScreen(const QString& type, bool animated = true);

    void refreshPlayOff();
    // item carries "videoStreamUrl" and "title"; kind: "kamp" or "ams".
    void addVideo(const std::shared_ptr<rt::DisplayObject>& item, const QString& kind = QStringLiteral("kamp"));
    void playRadio(bool on);

    static bool isSubScreenType(const QString& key);
    // The content layer is moving to or from a sub-screen.
    bool sliding() const;
    bool loadPending() const;
    // Types of the open sub-screens, oldest first.
    const QStringList& subScreenStack() const { return _subScreenStack; }

    QString _currentPage;
    QString _requestedPage = QStringLiteral("news");
    bool _subScreenAdded = false;
    QString _subScreenType;
    int numSubScreens = 0;

protected:
    std::weak_ptr<MainSwf> _docClass;

private:
    bool checkSection(const QString& key) const;
    void _closeSubScreen(const QString& name, bool animated);
    std::function<void()> _closingStep(const QString& type, bool backToPage);
    void _slideContent(double toX, std::function<void()> whenDone);
    void _finishSlide();
    void _flushPendingClose();
    bool _onTopScreen(const std::shared_ptr<rt::DisplayObject>& item) const;
    void _armLoad(std::function<void()> request);
    void _cancelLoad();
    void _showLoader();
    void _connectionAlert(std::function<void()> retry);
    void _trace(const QString& line) const;
    bool _isStreamAddress(const QString& url) const;

    std::shared_ptr<FeedsManager> feeds();
    std::shared_ptr<navigation::TabController> tabs();
    std::shared_ptr<DefaultContent> panel();
    std::shared_ptr<NewsView> news();
    std::shared_ptr<LeaderboardView> leaderboard();
    std::shared_ptr<CourseView> course();
    std::shared_ptr<views::VideoView> videos();

    rt::Scheduler::TaskId _loadTimer = 0;
    std::shared_ptr<VideoManager> _videoManager;
    std::shared_ptr<AudioManager> _audioManager;
    std::shared_ptr<NewsView> _newsView;
    std::shared_ptr<LeaderboardView> _leaderBoardView;
    std::shared_ptr<CourseView> _courseView;
    std::shared_ptr<views::VideoView> _videoView;
    std::shared_ptr<AlertManager> _alertManager;

    QStringList _subScreenStack;
    std::function<void()> _pendingClose; // the closing step of the slide under way
};

} // namespace fenmark
