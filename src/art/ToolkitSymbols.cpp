#include "art/Library.h"
#include "art/Palette.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"

namespace fenmark {

namespace {

const QString FONT = QStringLiteral("DejaVu Sans");
constexpr double BAR_WIDTH = 44;
constexpr double BAR_HEIGHT = 4;

// The loader's 101-frame indicator: a gold bar over a track, frame n + 1 filled n per cent.
// Drawn per frame rather than as 101 drawings, since every image container carries one.
class PercentBar : public rt::MovieClip {
public:
    PercentBar() {
        setName(QStringLiteral("percentAni"));
        setTotalFrames(101);
        setMouseEnabled(false);
        draw(1);
    }

protected:
    void frameEntered(int frame) override { draw(frame); }

private:
    void draw(int frame) {
        auto& g = graphics();
        g.clear();
        g.beginFill(palette::GREY_LIGHT, 0.6);
        g.drawRect(-BAR_WIDTH / 2, 0, BAR_WIDTH, BAR_HEIGHT);
        g.endFill();
        const double filled = BAR_WIDTH * (frame - 1) / 100.0;
        if (filled > 0) {
            g.beginFill(palette::GOLD);
            g.drawRect(-BAR_WIDTH / 2, 0, filled, BAR_HEIGHT);
            g.endFill();
        }
    }
};

// Centred on its origin: the image container places it at the middle of its frame.
void buildPercentLoader(rt::MovieClip& clip) {
    auto text = std::make_shared<rt::TextField>();
    text->setName(QStringLiteral("percentTxt"));
    rt::TextFormat f(FONT, 12, palette::GREY, true);
    f.align = rt::TextFormatAlign::CENTER;
    text->setDefaultTextFormat(f);
    text->setSelectable(false);
    text->setMouseEnabled(false);
    text->setPosition(-BAR_WIDTH / 2, -20);
    text->setWidth(BAR_WIDTH);
    text->setHeight(18);
    text->setText(QStringLiteral("0"));
    clip.addChild(text);

    auto bar = std::make_shared<PercentBar>();
    bar->setY(2);
    clip.addChild(bar);
}

// The image container as placed in rows and pages: only the mark of its loader, which the
// container replaces with its working percent loader.
void buildImageContainer(rt::MovieClip& clip) {
    auto mark = std::make_shared<rt::Sprite>();
    mark->setName(QStringLiteral("loader"));
    clip.addChild(mark);
}

} // namespace

void registerToolkitSymbols(Library& lib) {
    lib.registerSymbol(QStringLiteral("PercentLoader"), buildPercentLoader);
    lib.registerSymbol(QStringLiteral("ImagesImageContainer1"), buildImageContainer);
}

} // namespace fenmark
