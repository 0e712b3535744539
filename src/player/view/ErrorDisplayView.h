#pragma once
#include "platform/display/MovieClip.h"

#include <memory>

namespace rt {
class TextField;
}

namespace fenmark::player {

class Model;

// The player's one failure display: a small panel with the model's newest error message and a
// close button that hides the panel (the player stays).
class ErrorDisplayView : public rt::MovieClip {
public:
    static constexpr double MESSAGE_HEIGHT = 80;
    static constexpr unsigned MESSAGE_SIZE = 12;
    static constexpr unsigned MESSAGE_MINIMUM_SIZE = 8;

    explicit ErrorDisplayView(const std::shared_ptr<Model> &model);
    QString className() const override { return QStringLiteral("ErrorDisplayView"); }

    const std::shared_ptr<rt::TextField> &message() const { return _mc; }
    const std::shared_ptr<rt::MovieClip> &closeButton() const { return _closeButton; }

private:
    void onShowError(rt::Event &);
    void onResize(rt::Event &);
    void onClosePress(rt::Event &);
    void onCloseRelease(rt::Event &);
    void onCloseClick(rt::Event &);

    std::shared_ptr<Model> _model;
    std::shared_ptr<rt::MovieClip> _background;
    std::shared_ptr<rt::TextField> _mc;
    std::shared_ptr<rt::MovieClip> _closeButton;
    std::shared_ptr<rt::TextField> _closeText;
    bool _pressed = false;
};

} // namespace fenmark::player
