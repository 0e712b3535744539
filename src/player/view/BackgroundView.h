#pragma once
#include "platform/display/MovieClip.h"

#include <memory>

namespace fenmark::player {

class Model;

// Fills the player's area in the frame colour; outside overlay mode it also rules off the
// control bar and the playlist.
class BackgroundView : public rt::MovieClip {
public:
    explicit BackgroundView(const std::shared_ptr<Model> &model);
    QString className() const override { return QStringLiteral("BackgroundView"); }

    void resize(rt::Event &);

private:
    std::shared_ptr<Model> _model;
};

} // namespace fenmark::player
