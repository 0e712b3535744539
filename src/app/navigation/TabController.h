#pragma once
#include "platform/core/Object.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

namespace rt {
class Sprite;
}

namespace fenmark {
class MainSwf;
}

namespace fenmark::navigation {

// The tab bar with its sub-navigation, title bars and back history.
class TabController : public rt::Object {
protected:
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
    explicit TabController(SingletonKey);
    static std::shared_ptr<TabController> getInstance();

    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }

    virtual void constructNavbar(const std::shared_ptr<rt::Sprite>& navLayer, int screenWidth, int screenHeight);
    virtual void animateSubNav(const QString& name, const QString& direction);
    virtual void addSubNavTitleBar(const QString& title, bool back, bool done, std::function<void()> backAction,
                                   const QString& name);
    virtual bool backButton();
    bool built() const { return built_; }

protected:
    std::weak_ptr<MainSwf> _docClass;
    bool built_ = false;
};

} // namespace fenmark::navigation
