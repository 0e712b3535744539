#pragma once
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

#include <memory>

// Small builders the symbol files share.
namespace fenmark::art {

inline std::shared_ptr<rt::MovieClip> namedClip(const QString& name) {
    auto c = std::make_shared<rt::MovieClip>();
    c->setName(name);
    return c;
}

inline std::shared_ptr<rt::Sprite> namedSprite(const QString& name) {
    auto s = std::make_shared<rt::Sprite>();
    s->setName(name);
    return s;
}

// A wrapping text field of the bundled face that takes no pointer events.
inline std::shared_ptr<rt::TextField> textField(const QString& name, double size, quint32 colour, double w, double h) {
    auto t = std::make_shared<rt::TextField>();
    t->setName(name);
    t->setDefaultTextFormat(rt::TextFormat(QStringLiteral("DejaVu Sans"), size, colour));
    t->setMultiline(true);
    t->setWordWrap(true);
    t->setSelectable(false);
    t->setMouseEnabled(false);
    t->setWidth(w);
    t->setHeight(h);
    return t;
}

} // namespace fenmark::art
