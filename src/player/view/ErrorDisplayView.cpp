/*
 * Presents the model's error message in a panel that starts hidden. The constructor takes the
 * panel's parts from the library art, creating those the art lacks, and sets up the text and the
 * button. A show-error event then fills in the text and reveals the panel, a resize event centres
 * it, and a click on the close button hides it until the next error.
 */
#include "player/view/ErrorDisplayView.h"
#include "art/Library.h"
#include "platform/events/Event.h"
#include "platform/text/TextField.h"
#include "player/model/Model.h"
#include "toolkit/utils/TextFieldUtils.h"

#include <cmath>

namespace fenmark::player {

namespace {

// Returns the child of that name when it has type T; otherwise adds a new T under the name, so the
// caller never gets null.
template <class T> std::shared_ptr<T> namedChild(rt::DisplayObjectContainer &parent, const QString &name) {
    auto c = std::dynamic_pointer_cast<T>(parent.getChildByName(name));
    if (!c) {
        c = std::make_shared<T>();
        c->setName(name);
        parent.addChild(c);
    }
    return c;
}

double finiteOrZero(double v) {
    return std::isfinite(v) ? v : 0;
}

} // namespace

ErrorDisplayView::ErrorDisplayView(const std::shared_ptr<Model> &model) : _model(model) {
    _model->addEventListener(Model::EVENT_RESIZE, this, &ErrorDisplayView::onResize);
    _model->addEventListener(Model::EVENT_SHOW_ERROR, this, &ErrorDisplayView::onShowError);

    Library::instance().build(QStringLiteral("ErrorDisplayView"), *this);
    // Parents are resolved before their children, because each later lookup searches inside the
    // part found here.
    _background = namedChild<rt::MovieClip>(*this, QStringLiteral("_background"));
    _mc = namedChild<rt::TextField>(*_background, QStringLiteral("_mc"));
    _closeButton = namedChild<rt::MovieClip>(*_background, QStringLiteral("_closeButton"));
    _closeText = namedChild<rt::TextField>(*_closeButton, QStringLiteral("_closeText"));

    _mc->setDefaultTextFormat(_model->defaultTextFormat());
    _mc->setEmbedFonts(true);
    _mc->setAntiAliasType(QStringLiteral("advanced"));
    _mc->setAutoSize(rt::TextFieldAutoSize::CENTER);
    _mc->setMultiline(true);
    _mc->setWordWrap(true);
    _mc->setSelectable(false);
    _mc->setText(QStringLiteral("Default error message"));

    _closeText->setMouseEnabled(false);
    _closeButton->setButtonMode(true);
    _closeButton->setMouseChildren(false);
    _closeButton->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ErrorDisplayView::onClosePress);
    _closeButton->addEventListener(rt::MouseEvent::MOUSE_UP, this, &ErrorDisplayView::onCloseRelease);
    _closeButton->addEventListener(rt::MouseEvent::CLICK, this, &ErrorDisplayView::onCloseClick);

    setVisible(false);
}

void ErrorDisplayView::onShowError(rt::Event &) {
    setVisible(true);
    // The text must be set before the height is read, since the test below measures the new
    // message.
    _mc->setText(QStringLiteral("ERROR\n\n") + _model->errorMessage());
    // A long message wraps first; when it is still taller than the panel the text is fitted to it.
    if (_mc->height() > MESSAGE_HEIGHT)
        TextFieldUtils::maxHeight(*_mc, MESSAGE_HEIGHT, MESSAGE_SIZE, MESSAGE_MINIMUM_SIZE);
}

void ErrorDisplayView::onResize(rt::Event &) {
    const double w = finiteOrZero(_model->width());
    const double h = finiteOrZero(_model->height());
    const double playlist = !_model->isOverlay() && _model->hasPlaylist() ? Model::playlistWidth() : 0;
    // Centres the panel in the space left of the playlist: with w 1000, a playlist of 300 and a
    // panel 200 wide, x is 250.
    setX((w - playlist - width()) / 2);
    setY((h - Model::controlbarHeight() - height()) / 2);
}

void ErrorDisplayView::onClosePress(rt::Event &) {
    // The press moves the button by one pixel and the release moves it back. _pressed pairs the
    // two, so a repeated press or a release without a press cannot make the button drift.
    if (_pressed)
        return;
    _pressed = true;
    _closeButton->setPosition(_closeButton->x() + 1, _closeButton->y() + 1);
}

void ErrorDisplayView::onCloseRelease(rt::Event &) {
    if (!_pressed)
        return;
    _pressed = false;
    _closeButton->setPosition(_closeButton->x() - 1, _closeButton->y() - 1);
}

void ErrorDisplayView::onCloseClick(rt::Event &) {
    setVisible(false);
}

} // namespace fenmark::player
