#pragma once
#include "toolkit/components/tooltip/BaseToolTip.h"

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
};

} // namespace fenmark
