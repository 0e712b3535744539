#pragma once
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "art/Palette.h"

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

// The largest size, from `size` down to `minimum`, at which `sample` stays on one line in a field
// `width` wide (its gutters included), in the bundled face. Art sized from the screen width uses
// it so that its texts fit the narrow phones too.
inline double sizeToFit(const QString& sample, double size, double minimum, bool bold, double width) {
    rt::TextField probe;
    const double room = width - 2 * rt::TextField::GUTTER - 1;
    for (; size > minimum; size -= 1) {
        probe.setDefaultTextFormat(rt::TextFormat(QStringLiteral("DejaVu Sans"), size, {}, bold));
        probe.setText(sample);
        if (probe.textWidth() <= room)
            break;
    }
    return size;
}

// The white panel of a page and the light band behind its title, edged in green, with the gold
// rule under it (article and course pages).
inline void addPagePanels(rt::MovieClip& page, double w) {
    auto body = namedClip(QStringLiteral("body"));
    body->graphics().beginFill(palette::WHITE);
    body->graphics().drawRect(0, 0, w, 400);
    body->graphics().endFill();
    page.addChild(body);

    auto header = namedClip(QStringLiteral("header"));
    header->graphics().beginFill(palette::GREY_LIGHT);
    header->graphics().drawRect(0, 0, w, 60);
    header->graphics().endFill();
    header->graphics().beginFill(palette::GREEN);
    header->graphics().drawRect(0, 0, 6, 60);
    header->graphics().endFill();
    header->graphics().beginFill(palette::GOLD);
    header->graphics().drawRect(0, 57, w, 3);
    header->graphics().endFill();
    page.addChild(header);
}

} // namespace fenmark::art
