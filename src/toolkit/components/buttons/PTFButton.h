#pragma once
#include "toolkit/components/buttons/PTFClip.h"

namespace rt {
class MouseEvent;
}

namespace fenmark {

// A clip button that plays in on roll-over and out on roll-out, while it is on the stage.
class PTFButton : public PTFClip {
public:
    static constexpr double DISABLED_ALPHA = 0.4;

    explicit PTFButton(const QString& symbol = {});
    QString className() const override { return QStringLiteral("PTFButton"); }

    bool rollOutOnClick() const { return _rollOutOnClick; }
    void setRollOutOnClick(bool v) { _rollOutOnClick = v; }
    bool alphaOnDisabled() const { return _alphaOnDisabled; }
    void setAlphaOnDisabled(bool v);

    void setEnabled(bool enabled = true);
    bool getEnabled() const { return mouseEnabled(); }

protected:
    void runOnLoad() override;
    void runOnUnload() override;
    virtual void manageRollOver(rt::MouseEvent& e);
    virtual void manageRollOut(rt::MouseEvent& e);
    virtual void manageClick(rt::MouseEvent& e);

    bool _rollOutOnClick = false;
    bool _alphaOnDisabled = true;
};

} // namespace fenmark
