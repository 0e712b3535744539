#pragma once
#include "app/data/FeedRows.h"
#include "app/data/LeaderboardData.h"
#include "platform/core/Object.h"
#include "platform/time/Scheduler.h"

#include <QString>
#include <memory>

namespace fenmark {

class MainSwf;
class PlayoffData;

// Routes page requests and sub-screens to the screen managers, and the feeds manager's replies back.
// The reply operations are virtual so that tests can stand in for the controller.
class ContentController : public rt::Object {
protected:
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
    explicit ContentController(SingletonKey);
    ~ContentController() override;
    static std::shared_ptr<ContentController> getInstance();

    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }

    // Page switch and page replies.
    virtual void clearContent(const QString& page = QStringLiteral("news"), bool force = false);
    virtual void updateContent(const FeedRows& rows, const QString& page);
    virtual void updateLeaderboard(const LeaderboardList& rows, const QString& page, bool following = false);

    // Sub-screens and their replies.
    virtual void addSubScreen(const QString& type, const QVariantList& params = {});
    virtual void updateSubScreenContent(const FeedRows& rows, const QString& type);
    virtual void updateSubScreenPlayoffData(const PlayoffData& record, const QString& type);
    virtual void _removeSubScreen(const QString& type, bool animated = true);

    QString _currentPage;
    QString _requestedPage = QStringLiteral("news");
    bool _subScreenAdded = false;
    QString _subScreenType;
    int numSubScreens = 0;

protected:
    std::weak_ptr<MainSwf> _docClass;
};

} // namespace fenmark
