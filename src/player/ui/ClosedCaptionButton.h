#pragma once
#include "toolkit/components/buttons/PTFButtonIcon.h"

#include <memory>

namespace fenmark::player {

class Model;

// The control bar's captions toggle: icon frame 1 while captions are hidden, frame 2 while shown.
class ClosedCaptionButton : public PTFButtonIcon {
public:
    ClosedCaptionButton();
    QString className() const override { return QStringLiteral("ClosedCaptionButton"); }

    void init(const std::shared_ptr<Model> &model);

private:
    void onToggle(rt::Event &);

    std::shared_ptr<Model> _model;
};

} // namespace fenmark::player
