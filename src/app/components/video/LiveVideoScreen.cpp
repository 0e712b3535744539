/*
 * Shows placeholder art until a stream panel gets its text. The constructor takes the named
 * children from the art, or makes empty ones, and hides both panels; each text setter then goes
 * through _fill, which hides the art and shows that one panel. Filling one panel leaves the other
 * as it was, and nothing here brings the art back.
 */
#include "app/components/video/LiveVideoScreen.h"
#include "art/Library.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

namespace fenmark {

namespace {
template <class T>
std::shared_ptr<T> ensure(rt::DisplayObjectContainer& parent, const QString& name) {
    if (auto c = parent.child<T>(name))
        return c;
    auto c = std::make_shared<T>();
    c->setName(name);
    parent.addChild(c);
    return c;
}
} // namespace

LiveVideoScreen::LiveVideoScreen() {
    Library::instance().adopt(className(), *this);
    pre_tournament_ = ensure<rt::Sprite>(*this, QStringLiteral("pre_tournament"));
    live_video_ = ensure<rt::MovieClip>(*this, QStringLiteral("live_video"));
    live_ropes_ = ensure<rt::MovieClip>(*this, QStringLiteral("live_ropes"));
    for (auto* panel : {live_video_.get(), live_ropes_.get()}) {
        panel->setVisible(false);
        // The children take no mouse input, so a press counts for the panel as a whole.
        panel->setMouseChildren(false);
    }
}

LiveVideoScreen::~LiveVideoScreen() = default;

void LiveVideoScreen::_fill(rt::MovieClip& panel, const QString& html) {
    // The switch comes before the field lookup, so a panel without a text field still appears, and
    // so does one given an empty string.
    pre_tournament_->setVisible(false);
    panel.setVisible(true);
    auto text = panel.child<rt::TextField>(QStringLiteral("watchText"));
    if (!text)
        return;
    text->setAutoSize(rt::TextFieldAutoSize::LEFT);
    rt::TextFormat f = text->defaultTextFormat();
    f.size = _titleTextSize;
    // mid(1) drops the '#', so "#ffffff" is read as hex ffffff.
    f.color = _titleTextColor.mid(1).toUInt(nullptr, 16);
    // Set before the markup, so that text without its own font tag takes this size and colour.
    text->setDefaultTextFormat(f);
    text->setHtmlText(html);
}

void LiveVideoScreen::setLiveVideoText(const QString& html) {
    _liveVideoText = html;
    _fill(*live_video_, html);
}

void LiveVideoScreen::setLiveRopesText(const QString& html) {
    _liveRopesText = html;
    _fill(*live_ropes_, html);
}

void LiveVideoScreen::updatePlayButtonVisible(rt::MovieClip& panel, bool visible) {
    if (auto play = panel.getChildByName(QStringLiteral("play_button")))
        play->setVisible(visible);
}

} // namespace fenmark
