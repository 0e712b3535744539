#pragma once
#include "platform/core/Object.h"
#include "platform/display/DisplayObjectContainer.h"

#include <QString>
#include <memory>

namespace fenmark {

class MainSwf;

// The one empty-state panel: a clip with one labelled frame per situation, shown inside a parent.
class DefaultContent : public rt::Object {
protected:
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
    explicit DefaultContent(SingletonKey);
    ~DefaultContent() override;
    static std::shared_ptr<DefaultContent> getInstance();

    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }

    virtual void setContent(const QString& key, double width, double height,
                            const std::shared_ptr<rt::DisplayObjectContainer>& parent);
    virtual void removeContent();

    QString shownKey; // the key of the panel shown now, empty when none

protected:
    std::weak_ptr<MainSwf> _docClass;
};

} // namespace fenmark
