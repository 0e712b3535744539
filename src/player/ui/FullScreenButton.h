#pragma once
#include "toolkit/components/buttons/PTFButtonIcon.h"

#include <memory>

namespace fenmark::player {

class Model;

// The control bar's full-screen toggle. Its icon follows the stage's display state: frame 1 in
// normal display, frame 2 in full screen. It only asks the model; nothing here turns the stage.
class FullScreenButton : public PTFButtonIcon {
public:
    // The stage's notice of a change of its display state.
    static inline const QString STAGE_FULL_SCREEN = QStringLiteral("fullScreen");

    FullScreenButton();
    QString className() const override { return QStringLiteral("FullScreenButton"); }

    void init(const std::shared_ptr<Model> &model);

protected:
    void runOnLoad() override;
    void runOnUnload() override;

private:
    void onDisplayChange(rt::Event &);
    void showDisplayState();

    std::shared_ptr<Model> _model;
};

} // namespace fenmark::player
