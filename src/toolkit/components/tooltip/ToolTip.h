#pragma once
#include "toolkit/components/tooltip/BaseToolTip.h"

#include <initializer_list>
#include <utility>

namespace fenmark {

// The app's one tooltip. It adds no drawing of its own, so registered objects show none.
class ToolTip : public BaseToolTip {
protected:
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
    explicit ToolTip(SingletonKey) {}
    ToolTip(); // refused: the single instance comes from getInstance()
    QString className() const override { return QStringLiteral("ToolTip"); }

    // Creates the tooltip on the first call and hands it the stage given then; later calls
    // ignore the stage.
    static std::shared_ptr<ToolTip> getInstance(rt::Stage* stage = nullptr);
    // Registers each present object with its label on the app's tooltip. Nothing outside an app.
    static void registerEach(rt::Stage* stage, std::initializer_list<std::pair<rt::DisplayObject*, QString>> items);
};

} // namespace fenmark
