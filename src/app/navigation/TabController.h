#pragma once
#include "platform/core/Object.h"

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
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
    explicit TabController(SingletonKey);
    static std::shared_ptr<TabController> getInstance();

    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }

    void constructNavbar(const std::shared_ptr<rt::Sprite>& navLayer, int screenWidth, int screenHeight);
    bool built() const { return built_; }

private:
    std::weak_ptr<MainSwf> _docClass;
    bool built_ = false;
};

} // namespace fenmark::navigation
