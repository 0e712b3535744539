#pragma once
#include "platform/core/Object.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

#include <QString>
#include <memory>

namespace rt {
class Event;
class MouseEvent;
} // namespace rt

namespace fenmark {

class MainSwf;
class SpinningLoader;

// The one empty-state panel: a clip with one labelled frame per situation, shown inside a parent.
class DefaultContent : public rt::Object {
protected:
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
    explicit DefaultContent(SingletonKey);
    DefaultContent(); // refused: the single instance comes from getInstance()
    ~DefaultContent() override;
    static std::shared_ptr<DefaultContent> getInstance();

    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }

    // Shows the panel at the key's frame in the parent, unless a panel counts as shown. Hides the
    // busy indicator in every case.
    virtual void setContent(const QString& key, double width, double height,
                            const std::shared_ptr<rt::DisplayObjectContainer>& parent);
    // The same, after removing the panel shown when replace is true.
    void setContent(const QString& key, double width, double height,
                    const std::shared_ptr<rt::DisplayObjectContainer>& parent, bool replace);
    virtual void removeContent();

    bool contentAdded = false;  // a panel counts as shown
    QString shownKey;           // its key, empty when none counts as shown
    const std::shared_ptr<rt::MovieClip>& defaultContentMC() const { return _defaultContentMC; }

    static bool hasKey(const QString& key);

protected:
    std::weak_ptr<MainSwf> _docClass;

private:
    void destroy(const rt::MovieClip* panel);
    void _onFollowClick(rt::MouseEvent& e);

    std::shared_ptr<rt::MovieClip> _defaultContentMC;
    std::weak_ptr<rt::DisplayObjectContainer> _contentParent;
};

} // namespace fenmark
