#pragma once
#include "platform/display/MovieClip.h"

#include <memory>

namespace fenmark::player {

class Model;

// The looping animation shown while the stream fills its buffer, centred on the player.
class BufferingView : public rt::MovieClip {
public:
    explicit BufferingView(const std::shared_ptr<Model> &model);
    QString className() const override { return QStringLiteral("BufferingView"); }

    bool isPlaying() const { return _isPlaying; }
    // The player closes: the animation stops and no longer follows the model.
    void close();

private:
    void show();
    void hide();
    void onProgress(rt::Event &);

    bool _isPlaying = true;
    std::shared_ptr<Model> _model;
};

} // namespace fenmark::player
